/*
 * Chooses which minigames to play for the player's level and works out the progress to the next
 * unlock. StartNewLevel fills a queue of scenes and LoadNextGame takes one from its front, going
 * to the menu scene once the queue is empty. SetGameToUnlock picks the goal, and
 * UpdateCurrentGameUnlockPercent turns it into fractions for the global variables. Both work on
 * the list that dataList selects by version. The checks at the end describe what a loaded asset
 * must satisfy, and the code above relies on them.
 */
#include "economy/loop/MiniGamesData.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "economy/loop/SceneHelper.h"
#include "match/levels/LevelsManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/script/ScriptCodecs.h"
#include "platform/script/VariablesManager.h"
#include "platform/engine/Scene.h"
#include "services/Extensions.h"

namespace cantoss {

namespace {

// Returns an empty string when the scene's file exists. With the error code passed in, a missing
// folder or a failed query counts as no file instead of throwing.
std::string SceneFileError(const std::string& field, const std::string& scene) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::path(Application::assetsPath()) / "scenes" / (scene + ".json");
  if (std::filesystem::is_regular_file(file, ec)) return {};
  return field + ": no scene \"" + scene + "\" (scenes/" + scene + ".json)";
}

}  // namespace

// The unlock level itself counts: a game with unlockLevel 5 is open at level 5.
bool MiniGamesData::Data::Unlocked() const { return LevelsManager::CurrentLevel() >= unlockLevel; }

void MiniGamesData::Data::Load() const {
  std::string scene = sceneName;
  // A game without a scene name is played in the scene that is active now, which is loaded again.
  if (scene.empty()) scene = Engine::Current().activeScene().name();
  // A copy: the queue entry this came from is gone before the scene loads.
  const Data game = *this;
  SceneHelper::LoadSceneFade(scene, LoadSceneMode::Single, 1.0f, Color::black(), [game] { game.InstantiateTemplate(); });
}

void MiniGamesData::Data::InstantiateTemplate() const {
  Debug::LogVerbose("Instantiating level");
  // A template is optional; without one the scene is the whole game.
  if (templateName.empty()) return;
  if (Template* t = Resources::LoadTemplate(templateName)) Instantiate(*t);
}

MiniGamesData* MiniGamesData::Instance() {
  static Ref<MiniGamesData> instance;
  // The asset is looked up again only when the held reference is no longer alive, so repeated
  // calls normally share one object and its queue.
  if (!instance.alive()) instance = Ref<MiniGamesData>(Resources::Load<MiniGamesData>(kAssetPath));
  return instance.get();
}

// Returns the stored list itself, not a copy, so its sorted order lasts between calls. The version
// variable is read on each call, and a change of it takes effect at the next one. An unknown
// version falls back to the first list.
std::vector<MiniGamesData::Data>& MiniGamesData::dataList() {
  const std::string version = currentDataVersion.Get(nullptr).ToString();
  if (_dataList != nullptr && _dataList->version == version) return _dataList->dataList;
  DataList* chosen = nullptr;
  for (DataList& list : dataMultipleList) {
    if (list.version == version) {
      chosen = &list;
      break;
    }
  }
  if (chosen == nullptr) {
    // The load refuses an asset without lists, and Instance hands out only loaded ones.
    CANTOSS_ASSERT(!dataMultipleList.empty(), "a Mini Games Data without lists is refused at load");
    // Remembers asset and version pairs already reported. This function is called often, and
    // without the set the fallback would log the same error each time.
    static std::set<std::string> said;
    if (said.insert(assetPath() + "\n" + version).second) {
      Debug::LogError("Mini Games Data " + assetPath() + ": no game list of version \"" + version +
                      "\"; playing the list of version \"" + dataMultipleList.front().version + "\"");
    }
    chosen = &dataMultipleList.front();
  }
  // Both indices are positions in one particular list and mean nothing in another, so a switch
  // resets them to "not chosen". Under the fallback the version never matches and this code runs
  // on each call, but the list stays the same and the indices survive.
  if (chosen != _dataList) {
    _currentGameToUnlock = -1;
    _lastGameUnLocked = -1;
  }
  _dataList = chosen;
  // Sorting a list that is already in order changes nothing, because the sort is stable; indices
  // taken earlier still point at the same games.
  std::stable_sort(chosen->dataList.begin(), chosen->dataList.end(),
                   [](const Data& x, const Data& y) { return Comparison(x, y) < 0; });
  return chosen->dataList;
}

// Replaces what was left in the queue, then loads the first game at once. If no game fits, the
// queue stays empty and LoadNextGame goes to the menu scene.
void MiniGamesData::StartNewLevel(int32_t subLevelsCount) {
  std::vector<Data>& games = dataList();
  std::stable_sort(games.begin(), games.end(), [](const Data& x, const Data& y) { return Comparison(x, y) < 0; });
  _availableScenes.clear();
  const int32_t level = LevelsManager::CurrentLevel();
  // With randomLevels off, a level below the number of games plays only the games unlocked exactly
  // there. Given five games, level 3 takes those with unlockLevel 3, while level 5 draws from all
  // with unlockLevel 5 or less.
  const bool exactLevel = !randomLevels && static_cast<size_t>(level) < games.size();
  std::vector<Data> kept;
  for (const Data& game : games) {
    if (exactLevel ? game.unlockLevel == level : game.unlockLevel <= level) kept.push_back(game);
  }
  // A negative count becomes 0, and a count above the supply is cut down: 3 asked with 2 kept
  // gives 2.
  const size_t n = std::min(static_cast<size_t>(std::max(subLevelsCount, 0)), kept.size());
  // Shuffled before the first n are taken, so the choice of games varies and not just their order.
  Extensions::Shuffle(kept);
  _availableScenes.insert(_availableScenes.end(), kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n));
  Extensions::Shuffle(_availableScenes);
  // Counted before LoadNextGame removes the first entry, so it covers the whole run.
  MiniGamesCount = static_cast<int32_t>(_availableScenes.size());
  LoadNextGame();
}

void MiniGamesData::LoadNextGame() {
  if (!_availableScenes.empty()) {
    // Copied out first, because the erase moves the later entries down over the front one.
    const Data next = _availableScenes.front();
    _availableScenes.erase(_availableScenes.begin());
    next.Load();
    return;
  }
  Debug::LogVerbose("No scenes to load loading menu");
  SceneHelper::LoadSceneFade(menuScene, LoadSceneMode::Single, 1.0f, Color::black());
}

// Takes as goal the first game in list order that is still locked and has a picture. With unlock
// levels 0, 3 and 8, all with pictures, level 4 gives goal index 2 and last unlocked index 1.
void MiniGamesData::SetGameToUnlock() {
  const std::vector<Data>& games = dataList();
  const int32_t level = LevelsManager::CurrentLevel();
  int32_t index = -1;
  for (size_t i = 0; i < games.size(); ++i) {
    if (level < games[i].unlockLevel && games[i].sprite) {
      index = static_cast<int32_t>(i);
      break;
    }
  }
  Debug::LogVerbose(std::to_string(index) + " - CurrentLevel - " + std::to_string(level));
  if (index < 0) {
    // No locked game with a picture is left. Setting both indices to the same value is the mark by
    // which UpdateCurrentGameUnlockPercent recognizes this state. The name variable keeps its
    // value; the panel shows its own text instead.
    _lastGameUnLocked = _currentGameToUnlock = static_cast<int32_t>(games.size()) - 1;
    currentGameToUnlockSprite.Set(script::VariableValue(static_cast<Object*>(coinsRewardSprite.get())), nullptr);
    return;
  }
  int32_t last = -1;
  // Walks from the end to find the last unlocked game in list order. The test comes before the
  // decrement takes effect, so the unsigned index stops at 0 without wrapping.
  for (size_t i = games.size(); i-- > 0;) {
    if (level >= games[i].unlockLevel && games[i].sprite) {
      last = static_cast<int32_t>(i);
      break;
    }
  }
  // No unlocked game with a picture: the progress counts from level 0, not from the game
  // still to unlock.
  _lastGameUnLocked = last;
  _currentGameToUnlock = index;
  const Data& next = games[static_cast<size_t>(index)];
  currentGameToUnlockName.Set(script::VariableValue(next.name), nullptr);
  currentGameToUnlockSprite.Set(script::VariableValue(static_cast<Object*>(next.sprite.get())), nullptr);
}

// Measures with the indices of the latest SetGameToUnlock and chooses a goal itself only when
// there is none. After a level change SetGameToUnlock has to come first, as in the panel's Start,
// or the progress still refers to the old goal.
void MiniGamesData::UpdateCurrentGameUnlockPercent() {
  const std::vector<Data>& games = dataList();
  if (_currentGameToUnlock < 0) SetGameToUnlock();
  if (_currentGameToUnlock < 0) return;  // an empty list is refused at load
  if (_currentGameToUnlock == _lastGameUnLocked) {
    previousGameToUnlockPercent.Set(script::VariableValue(1.0f), nullptr);
    currentGameToUnlockPercent.Set(script::VariableValue(1.0f), nullptr);
    allUnlocked.Set(script::VariableValue(true), nullptr);
    return;
  }
  const float base = _lastGameUnLocked < 0 ? 0.0f : static_cast<float>(games[static_cast<size_t>(_lastGameUnLocked)].unlockLevel);
  const float d = static_cast<float>(LevelsManager::CurrentLevel()) - base;
  // Progress runs from the last unlocked game to the goal. With unlock levels 3 and 8 at level 5,
  // base is 3, d is 2 and span is 5, so current is 0.4 and previous, one level earlier, is 0.2.
  const float span = static_cast<float>(games[static_cast<size_t>(_currentGameToUnlock)].unlockLevel) - base;
  // At the base level itself d - 1 would be negative; the first two levels of a span therefore
  // start from 0.
  const float previous = d < 2.0f ? 0.0f : (d - 1.0f) / span;
  const float current = d / span;
  previousGameToUnlockPercent.Set(script::VariableValue(previous), nullptr);
  currentGameToUnlockPercent.Set(script::VariableValue(current), nullptr);
  allUnlocked.Set(script::VariableValue(false), nullptr);
}

// Null until a goal has been chosen. Once everything is unlocked it gives the last game of the
// list. The pointer leads into the stored list, so it is not for keeping across a change of that
// list.
const MiniGamesData::Data* MiniGamesData::currentGameToUnlock() const {
  if (_dataList == nullptr || _currentGameToUnlock < 0) return nullptr;
  return &_dataList->dataList[static_cast<size_t>(_currentGameToUnlock)];
}

const MiniGamesData::Data* MiniGamesData::lastGameUnLocked() const {
  if (_dataList == nullptr || _lastGameUnLocked < 0) return nullptr;
  return &_dataList->dataList[static_cast<size_t>(_lastGameUnLocked)];
}

namespace {

// Returns the first problem found, led by the field's name, or an empty string. Level 0 is allowed
// and means open from the start; an empty scene or template name is allowed too, as Load and
// InstantiateTemplate handle both.
std::string CheckGame(const MiniGamesData::Data& game) {
  if (game.unlockLevel < 0) return "unlockLevel: a level is never negative (" + std::to_string(game.unlockLevel) + ")";
  if (!game.sceneName.empty()) {
    if (std::string e = SceneFileError("sceneName", game.sceneName); !e.empty()) return e;
  }
  if (!game.templateName.empty()) {
    std::string error;
    if (Resources::LoadTemplate(game.templateName, &error) == nullptr) return "templateName: " + error;
  }
  return {};
}

std::string CheckList(const MiniGamesData::DataList& list) {
  // An empty list would leave SetGameToUnlock with index -1, which stands for no goal chosen.
  if (list.dataList.empty()) return "dataList: a game list needs at least one game";
  return {};
}

std::string CheckData(const MiniGamesData& data) {
  if (data.dataMultipleList.empty()) return "dataMultipleList: there is no game list";
  std::set<std::string> versions;
  for (size_t i = 0; i < data.dataMultipleList.size(); ++i) {
    // dataList stops at the first list whose version matches, so a second one of the same version
    // could never be played.
    if (!versions.insert(data.dataMultipleList[i].version).second) {
      return "dataMultipleList: [" + std::to_string(i) + "]: a second list of version \"" +
             data.dataMultipleList[i].version + "\"";
    }
  }
  // LoadNextGame falls back to this scene without testing the name, so it must be set and its file
  // must exist.
  if (data.menuScene.empty()) return "menuScene: the scene played when no game is left is not set";
  if (std::string e = SceneFileError("menuScene", data.menuScene); !e.empty()) return e;
  // A misspelt global would leave the unlock panel blank with nothing said.
  const std::pair<const char*, const script::VariableReference*> refs[] = {
      {"currentDataVersion", &data.currentDataVersion},
      {"currentGameToUnlockSprite", &data.currentGameToUnlockSprite},
      {"currentGameToUnlockPercent", &data.currentGameToUnlockPercent},
      {"previousGameToUnlockPercent", &data.previousGameToUnlockPercent},
      {"currentGameToUnlockName", &data.currentGameToUnlockName},
      {"allUnlocked", &data.allUnlocked}};
  for (const auto& [field, ref] : refs) {
    // Only references to globals are held against the declared names. An unset reference is
    // accepted, and one of another scope is passed over here.
    if (ref->empty() || ref->scope != script::VariableReference::Scope::Global) continue;
    if (!script::VariablesManager::ExistsGlobal(ref->name)) {
      return std::string(field) + ": no global variable \"" + ref->name + "\" is declared";
    }
  }
  return {};
}

}  // namespace

using MiniGamesDataData = MiniGamesData::Data;
using MiniGamesDataList = MiniGamesData::DataList;

CANTOSS_TYPE(MiniGamesDataData) {
  t.Field("name", &MiniGamesData::Data::name);
  t.Field("sceneName", &MiniGamesData::Data::sceneName);
  t.Field("sprite", &MiniGamesData::Data::sprite);
  t.Field("templateName", &MiniGamesData::Data::templateName);
  t.Field("unlockLevel", &MiniGamesData::Data::unlockLevel);
  t.Check(&CheckGame);
}

CANTOSS_TYPE(MiniGamesDataList) {
  t.Field("version", &MiniGamesData::DataList::version);
  t.Field("dataList", &MiniGamesData::DataList::dataList);
  t.Check(&CheckList);
}

CANTOSS_TYPE(MiniGamesData) {
  t.Field("randomLevels", &MiniGamesData::randomLevels);
  t.Field("menuScene", &MiniGamesData::menuScene);
  t.Field("currentDataVersion", &MiniGamesData::currentDataVersion);
  t.Field("coinsRewardSprite", &MiniGamesData::coinsRewardSprite);
  t.Field("dataMultipleList", &MiniGamesData::dataMultipleList);
  t.Field("currentGameToUnlockSprite", &MiniGamesData::currentGameToUnlockSprite);
  t.Field("currentGameToUnlockPercent", &MiniGamesData::currentGameToUnlockPercent);
  t.Field("previousGameToUnlockPercent", &MiniGamesData::previousGameToUnlockPercent);
  t.Field("currentGameToUnlockName", &MiniGamesData::currentGameToUnlockName);
  t.Field("allUnlocked", &MiniGamesData::allUnlocked);
  t.Check(&CheckData);
}

}  // namespace cantoss
