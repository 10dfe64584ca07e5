#include "window/face_runs.h"

#include <optional>

#include "window/char_class.h"

namespace quarnel {
namespace {

// What a character's run is made of: a script's letters, symbols, arrows, or (in a text of
// nothing else) neutral characters.
using RunKey = CharClass;

bool stands_alone(CharRole role) {
  return role == CharRole::letter || role == CharRole::symbol || role == CharRole::arrow;
}

bool is_letter(const std::optional<RunKey>& key) { return key && key->role == CharRole::letter; }

// The key of a stretch of neutral characters (or marks and invisible ones after them): the
// letters' beside it, the key of both sides when they agree, the nearest letters' before or
// after it; a stretch between two different symbols or arrows, or in a text without letters,
// is a run of its own.
RunKey neutral_key(const std::vector<std::optional<RunKey>>& keys, std::size_t begin,
                   std::size_t end) {
  const std::optional<RunKey> left = begin > 0 ? keys[begin - 1] : std::nullopt;
  const std::optional<RunKey> right = end < keys.size() ? keys[end] : std::nullopt;
  if (is_letter(left)) return *left;
  if (is_letter(right)) return *right;
  if (left && right && *left == *right) return *left;
  for (std::size_t i = begin; i > 0; --i) {
    if (is_letter(keys[i - 1])) return *keys[i - 1];
  }
  for (std::size_t i = end; i < keys.size(); ++i) {
    if (is_letter(keys[i])) return *keys[i];
  }
  return {CharRole::neutral, 0};
}

// The key of every character: letters, symbols and arrows have their own; marks take the one of
// the character before them; neutral characters (and marks after them, and invisible ones) the
// one of their stretch (neutral_key).
std::vector<RunKey> run_keys(const std::vector<CharClass>& classes) {
  const std::size_t count = classes.size();
  std::vector<std::optional<RunKey>> keys(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (stands_alone(classes[i].role)) {
      keys[i] = classes[i];
    } else if (classes[i].role == CharRole::inherited && i > 0 && keys[i - 1]) {
      keys[i] = keys[i - 1];
    }
  }
  std::vector<RunKey> resolved;
  resolved.reserve(count);
  for (std::size_t begin = 0; begin < count;) {
    if (keys[begin]) {
      resolved.push_back(*keys[begin++]);
      continue;
    }
    std::size_t end = begin;
    while (end < count && !keys[end]) ++end;
    resolved.insert(resolved.end(), end - begin, neutral_key(keys, begin, end));
    begin = end;
  }
  return resolved;
}

// The faces in the order a run of this key tries them: arrows their own face first, then every
// face in the family's order.
class FaceOrder {
 public:
  FaceOrder(const RunKey& key, const FaceCoverage& faces)
      : count_(faces.face_count()),
        first_(key.role == CharRole::arrow ? std::optional(faces.arrow_face()) : std::nullopt) {}

  // The first face in this order for which the test holds.
  template <typename Test>
  std::optional<std::size_t> find(Test test) const {
    if (first_ && test(*first_)) return first_;
    for (std::size_t face = 0; face < count_; ++face) {
      if (face != first_ && test(face)) return face;
    }
    return std::nullopt;
  }

 private:
  std::size_t count_;
  std::optional<std::size_t> first_;
};

class RunChooser {
 public:
  RunChooser(std::u32string_view text, const std::vector<CharClass>& classes,
             const FaceCoverage& faces, std::vector<std::size_t>& chosen)
      : text_(text), classes_(classes), faces_(faces), chosen_(chosen) {}

  void choose(std::size_t begin, std::size_t end, const RunKey& key) {
    const FaceOrder order(key, faces_);
    if (const std::optional<std::size_t> face =
            order.find([&](std::size_t f) { return covers(f, begin, end); })) {
      for (std::size_t i = begin; i < end; ++i) chosen_[i] = *face;
      return;
    }
    choose_each(begin, end, order);
  }

 private:
  bool visible(std::size_t i) const { return classes_[i].role != CharRole::invisible; }

  bool covers(std::size_t face, std::size_t begin, std::size_t end) const {
    for (std::size_t i = begin; i < end; ++i) {
      if (visible(i) && !faces_.has(face, text_[i])) return false;
    }
    return true;
  }

  void choose_each(std::size_t begin, std::size_t end, const FaceOrder& order) {
    std::optional<std::size_t> first;
    for (std::size_t i = begin; i < end; ++i) {
      if (!visible(i)) continue;
      chosen_[i] = order.find([&](std::size_t f) { return faces_.has(f, text_[i]); })
                       .value_or(faces_.missing_face());
      if (!first) first = chosen_[i];
    }
    // Invisible characters follow the character before them, or the run's first visible one.
    std::optional<std::size_t> last = first;
    for (std::size_t i = begin; i < end; ++i) {
      if (visible(i)) {
        last = chosen_[i];
      } else if (last) {
        chosen_[i] = *last;
      }
    }
  }

  std::u32string_view text_;
  const std::vector<CharClass>& classes_;
  const FaceCoverage& faces_;
  std::vector<std::size_t>& chosen_;
};

}  // namespace

std::vector<std::size_t> choose_faces(std::u32string_view text, const FaceCoverage& faces) {
  std::vector<std::size_t> chosen(text.size(), 0);
  if (faces.face_count() == 0) return chosen;
  std::vector<CharClass> classes;
  classes.reserve(text.size());
  for (char32_t c : text) classes.push_back(classify_char(c));
  const std::vector<RunKey> keys = run_keys(classes);
  RunChooser chooser(text, classes, faces, chosen);
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = begin + 1;
    while (end < text.size() && keys[end] == keys[begin]) ++end;
    chooser.choose(begin, end, keys[begin]);
    begin = end;
  }
  return chosen;
}

}  // namespace quarnel
