#include <cstdio>
int main() {
  std::puts("cantoss: the engine is being built");
  return 0;
}
