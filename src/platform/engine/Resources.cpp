#include "platform/engine/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/DataError.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace cantoss {

using nlohmann::json;
namespace fs = std::filesystem;

Template::Template(std::string path, std::shared_ptr<const json> root) : _path(std::move(path)), _root(std::move(root)) {
  SetName(_path);
}
Template::~Template() = default;

class ResourceCache {
 public:
  // Never destroyed: at exit the process hands its memory back in one go, and taking every
  // template's tree and asset apart piece by piece cost about as much as reading them.
  static ResourceCache& Get() {
    static ResourceCache* const cache = new ResourceCache;
    return *cache;
  }
  std::map<std::string, std::unique_ptr<Object>, std::less<>> objects;
  std::vector<std::string> loading;  // guards against an asset that refers to itself
  bool scanned = false;
  std::vector<std::pair<std::string, std::string>> typeIndex;  // path -> type name

  static void SetPath(DataAsset& a, std::string p) { a._assetPath = std::move(p); }
};

namespace {

// Asset paths come from data files: relative, no "..", no absolute paths, so that a data
// file can never make the game read outside its assets folder. Parts are split on '/' as a
// path is on this system, without building one: every asset read passes here.
bool CheckPath(std::string_view path, std::string& error) {
  if (path.empty()) {
    error = "empty asset path";
    return false;
  }
  if (path.front() == '/' || path.front() == '\\') {
    error = "asset path must be relative to the assets folder: \"" + std::string(path) + "\"";
    return false;
  }
  for (size_t from = 0; from <= path.size();) {
    size_t to = path.find('/', from);
    if (to == std::string_view::npos) to = path.size();
    if (path.substr(from, to - from) == "..") {
      error = "asset path must not leave the assets folder: \"" + std::string(path) + "\"";
      return false;
    }
    from = to + 1;
  }
  return true;
}

// A bound on what one data file may hold; authored files are a few hundred kilobytes.
constexpr std::uintmax_t kMaxAssetBytes = 64u << 20;

// Reads a file only as far as the "type" member at its top level, with no document built:
// the scan of the assets folder looks at every .json file, most of them scenes, templates
// and unrelated data. A file whose top level holds "objects" first is a scene. Nesting
// costs nothing here (the event parser keeps a bit per level).
class TopLevelTypeReader final : public nlohmann::json_sax<json> {
 public:
  std::string type;
  bool found = false;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t& s) override {
    if (_depth == 1 && _key == "type") {
      type = s;
      found = true;
      return false;  // everything needed is known: stop reading
    }
    return Value();
  }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    if (_depth == 0 && _sawRoot) return false;
    _sawRoot = true;
    ++_depth;
    return true;
  }
  bool end_object() override { return --_depth > 0; }
  bool start_array(std::size_t) override {
    if (_depth == 0) return false;  // a top-level list is no data asset
    ++_depth;
    return true;
  }
  bool end_array() override {
    --_depth;
    return true;
  }
  bool key(string_t& k) override {
    if (_depth == 1) {
      _key = k;
      if (k == "objects") return false;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Value() { return _depth > 0; }
  int _depth = 0;
  bool _sawRoot = false;
  std::string _key;
};

bool ReadTopLevelType(const fs::path& file, std::string& typeName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  TopLevelTypeReader reader;
  json::sax_parse(in, &reader, json::input_format_t::json, /*strict=*/false);
  if (!reader.found) return false;
  typeName = std::move(reader.type);
  return true;
}

}  // namespace

bool Resources::ReadAssetText(std::string_view path, std::string& text, std::string& error) {
  if (!CheckPath(path, error)) return false;
  std::string full = Application::assetsPath();
  if (!full.empty() && full.back() != '/') full += '/';
  full += path;
  // The file's kind and size first, so that a folder or a pipe is refused before it is opened.
  struct stat info {};
  if (::stat(full.c_str(), &info) != 0) {
    error = "cannot read " + full + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "cannot read " + full + ": " + std::strerror(S_ISDIR(info.st_mode) ? EISDIR : ENOTSUP);
    return false;
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > kMaxAssetBytes) {
    error = full + " is larger than " + std::to_string(kMaxAssetBytes >> 20) + " MiB";
    return false;
  }
  // Plain reads into one buffer: a stream per file cost more than the file's bytes, and
  // every scene load, data asset and the global-variable index read through here.
  const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + full;
    return false;
  }
  text.resize(size_t(size));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + full + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;  // the file shrank since its size was read: what is there is the file
    done += size_t(n);
  }
  ::close(fd);
  text.resize(done);
  return true;
}

Template* Resources::LoadTemplate(std::string_view path, std::string* error) {
  ResourceCache& cache = ResourceCache::Get();
  if (auto it = cache.objects.find(path); it != cache.objects.end()) {
    if (auto* t = dynamic_cast<Template*>(it->second.get())) return t;
  }
  std::string text, e;
  auto report = [&](std::string msg) -> Template* {
    Debug::LogError(msg);
    if (error != nullptr) *error = std::move(msg);
    return nullptr;
  };
  if (!ReadAssetText(path, text, e)) return report("Template " + std::string(path) + ": " + e);
  auto root = std::make_shared<json>();
  if (!ParseJson(text, *root, e)) return report(DataError("not valid JSON: " + e, std::string(path)).ToString());
  if (!root->is_object()) return report(DataError("a template is one object {...}", std::string(path)).ToString());
  auto t = std::make_unique<Template>(std::string(path), root);
  Template* raw = t.get();
  cache.objects[std::string(path)] = std::move(t);
  return raw;
}

DataAsset* Resources::LoadAsset(std::string_view path, const TypeInfo* expected, std::string* error) {
  ResourceCache& cache = ResourceCache::Get();
  auto report = [&](std::string msg) -> DataAsset* {
    Debug::LogError(msg);
    if (error != nullptr) *error = std::move(msg);
    return nullptr;
  };
  if (auto it = cache.objects.find(path); it != cache.objects.end()) {
    auto* a = dynamic_cast<DataAsset*>(it->second.get());
    if (a == nullptr) return report(std::string(path) + " is not a data asset");
    if (expected != nullptr) {
      const TypeInfo* have = TypeRegistry::Get().Find(typeid(*a));
      if (have == nullptr || !have->IsA(*expected)) return report(std::string(path) + " is not a " + expected->name);
    }
    return a;
  }
  if (std::find(cache.loading.begin(), cache.loading.end(), path) != cache.loading.end()) {
    return report(std::string(path) + " refers to itself through its fields");
  }
  std::string text, e;
  if (!ReadAssetText(path, text, e)) return report("Data asset " + std::string(path) + ": " + e);
  json root;
  if (!ParseJson(text, root, e)) return report(DataError("not valid JSON: " + e, std::string(path)).ToString());
  if (!root.is_object() || !root.contains("type") || !root["type"].is_string()) {
    return report(DataError("a data asset is {\"type\": name, fields...}", std::string(path)).ToString());
  }
  const std::string typeName = root["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (type == nullptr || type->kind != TypeInfo::Kind::Asset || !type->createAsset) {
    return report(DataError("unknown data asset type \"" + typeName + "\"", std::string(path)).ToString());
  }
  if (expected != nullptr && !type->IsA(*expected)) {
    return report(DataError("is a " + typeName + ", expected a " + expected->name, std::string(path)).ToString());
  }
  std::unique_ptr<Object> made = type->createAsset();
  auto* asset = dynamic_cast<DataAsset*>(made.get());
  if (asset == nullptr) return report(DataError(typeName + " does not derive from DataAsset", std::string(path)).ToString());
  asset->SetName(fs::path(path).stem().string());
  ResourceCache::SetPath(*asset, std::string(path));

  cache.loading.emplace_back(path);
  LoadContext ctx{std::string(path)};
  std::string fe;
  for (const auto& [key, value] : root.items()) {
    if (key == "type") continue;
    const FieldInfo* f = type->FindField(key);
    if (f == nullptr) {
      fe = std::string(path) + ": unknown field \"" + key + "\" of " + typeName;
      break;
    }
    if (value.is_null()) continue;
    auto field = ctx.Enter(key);
    if (std::string r = f->read(static_cast<Object*>(asset), value, ctx); !r.empty()) {
      fe = ctx.Fail(std::move(r));
      break;
    }
  }
  if (fe.empty()) fe = ctx.RunDeferred();
  if (fe.empty()) {
    if (std::string v = type->RunChecks(static_cast<Object*>(asset), CheckScope{}); !v.empty()) {
      fe = DataError(std::move(v), std::string(path)).ToString();
    }
  }
  std::erase(cache.loading, std::string(path));
  if (!fe.empty()) return report(fe);
  cache.objects[std::string(path)] = std::move(made);
  return asset;
}

std::vector<DataAsset*> Resources::LoadAllOfType(const TypeInfo& type) {
  ResourceCache& cache = ResourceCache::Get();
  if (!cache.scanned) {
    cache.scanned = true;
    std::error_code ec;
    const fs::path root(Application::assetsPath());
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      std::error_code fileError;
      if (!it->is_regular_file(fileError) || it->path().extension() != ".json") continue;
      if (it->file_size(fileError) > kMaxAssetBytes || fileError) continue;
      std::string typeName;
      if (ReadTopLevelType(it->path(), typeName)) {
        cache.typeIndex.emplace_back(fs::relative(it->path(), root).generic_string(), std::move(typeName));
      }
    }
    std::sort(cache.typeIndex.begin(), cache.typeIndex.end());
  }
  std::vector<DataAsset*> out;
  for (const auto& [path, typeName] : cache.typeIndex) {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    if (t == nullptr || !t->IsA(type)) continue;
    if (DataAsset* a = LoadAsset(path, &type)) out.push_back(a);
  }
  // Assets made in code count too.
  for (const auto& [path, obj] : cache.objects) {
    auto* a = dynamic_cast<DataAsset*>(obj.get());
    if (a == nullptr || !a->assetPath().empty()) continue;
    const TypeInfo* t = TypeRegistry::Get().Find(typeid(*a));
    if (t != nullptr && t->IsA(type)) out.push_back(a);
  }
  return out;
}

void Resources::AddAsset(std::string path, std::unique_ptr<DataAsset> asset) {
  asset->SetName(fs::path(path).stem().string());
  ResourceCache::Get().objects[std::move(path)] = std::move(asset);
}

void Resources::UnloadAll() {
  ResourceCache& cache = ResourceCache::Get();
  cache.objects.clear();
  cache.typeIndex.clear();
  cache.scanned = false;
}

namespace {

// Finishes background template loads from inside the frame loop.
class AsyncLoads final : public EngineSystem {
 public:
  struct Request {
    std::string path;
    std::function<void(Template*)> done;
    int64_t frame;
  };
  std::vector<Request> requests;

  void OnFrameBegin() override {
    if (requests.empty()) return;
    const int64_t now = Engine::Current().clock().frameCount;
    std::vector<Request> due;
    for (auto it = requests.begin(); it != requests.end();) {
      if (it->frame < now) {
        due.push_back(std::move(*it));
        it = requests.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& r : due) r.done(Resources::LoadTemplate(r.path));
  }
};

}  // namespace

void Resources::LoadTemplateAsync(std::string_view path, std::function<void(Template*)> done) {
  Engine& e = Engine::Current();
  e.GetSystem<AsyncLoads>().requests.push_back({std::string(path), std::move(done), e.clock().frameCount});
}

}  // namespace cantoss
