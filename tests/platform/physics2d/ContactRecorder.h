#pragma once
// A component that writes the 2D contact hooks it hears into a journal, for the physics2d
// tests: "<label> enter <other object>", "<label> exit <other object>" for triggers,
// "<label> hit <other>" / "<label> parted <other>" for collisions; stays are counted.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/physics2d/Collider2D.h"

namespace cantoss::physics2d::testing {

struct ContactJournal {
  std::vector<std::string> lines;
  std::map<std::string, int> stays;  // by label
  Collision2D lastEnter;             // the last collision enter heard (pointers valid while alive)
  std::vector<ContactPoint2D> lastEnterContacts;
  static ContactJournal& Get() {
    static ContactJournal journal;
    return journal;
  }
  std::vector<std::string> Take() {
    auto out = lines;
    lines.clear();
    return out;
  }
  void Reset() {
    lines.clear();
    stays.clear();
    lastEnter = {};
    lastEnterContacts.clear();
  }
};

class ContactRecorder : public Component {
 public:
  std::string label = "?";

  void OnTriggerEnter2D(Collider2D& other) override { Note("enter", other); }
  void OnTriggerStay2D(Collider2D&) override { ++ContactJournal::Get().stays[label]; }
  void OnTriggerExit2D(Collider2D& other) override { Note("exit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Note("hit", *c.collider);
    ContactJournal& j = ContactJournal::Get();
    j.lastEnter = c;
    j.lastEnterContacts.assign(c.contacts.begin(), c.contacts.end());
  }
  void OnCollisionStay2D(const Collision2D&) override { ++ContactJournal::Get().stays[label]; }
  void OnCollisionExit2D(const Collision2D& c) override { Note("parted", *c.collider); }

 private:
  void Note(const char* what, const Collider2D& other) {
    ContactJournal::Get().lines.push_back(label + " " + what + " " + other.gameObject().name());
  }
};

}  // namespace cantoss::physics2d::testing
