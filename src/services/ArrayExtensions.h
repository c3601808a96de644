#pragma once
// Small collection helpers.
#include <functional>
#include <vector>

namespace cantoss::ArrayExtensions {

// The sequence followed by item. (The old helper was lazily evaluated; every caller
// consumes the result at once, so a new vector serves.)
template <class T>
std::vector<T> AddItem(const std::vector<T>* sequence, const T& item) {
  std::vector<T> out = sequence != nullptr ? *sequence : std::vector<T>{};
  out.push_back(item);
  return out;
}

template <class T>
std::vector<T> AddToArray(const std::vector<T>& array, const T& item) {
  std::vector<T> out(array);
  out.push_back(item);
  return out;
}

// An array of any rank: its lengths per dimension and its elements, first index fastest.
template <class T>
struct ArrayND {
  std::vector<size_t> lengths;
  std::vector<T> elements;
  T& at(const std::vector<size_t>& index) {
    size_t flat = 0, stride = 1;
    for (size_t d = 0; d < lengths.size(); ++d) {
      flat += index[d] * stride;
      stride *= lengths[d];
    }
    return elements[flat];
  }
};

// Calls action(array, index) for every element, walking the index like an odometer with
// the first index fastest. Nothing happens for an array without elements.
template <class T>
void ForEach(ArrayND<T>& array, const std::function<void(ArrayND<T>&, const std::vector<size_t>&)>& action) {
  if (array.lengths.empty()) return;
  for (size_t len : array.lengths) {
    if (len == 0) return;
  }
  std::vector<size_t> index(array.lengths.size(), 0);
  for (;;) {
    action(array, index);
    size_t d = 0;
    while (d < index.size()) {
      if (++index[d] < array.lengths[d]) break;
      index[d] = 0;
      ++d;
    }
    if (d == index.size()) return;
  }
}

}  // namespace cantoss::ArrayExtensions
