#include "core/wildcard.h"

#include "core/text_utils.h"

namespace vxq {

namespace {

// Text and pattern are walked by CP932 characters: a lead byte and the byte after it are one
// character, so "?" takes a whole kanji and a pattern letter never matches the trail byte of
// a double-byte character ("A" is the trail byte of "ア", 83 41). A character's code is its
// bytes read as a big-endian number, so ranges such as [ァ-ン] compare in code order.
struct Char {
  unsigned code;
  size_t size;
};

Char CharAt(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b >= 0x80 && IsKanjiLead(b) && i + 1 < s.size())
    return {(unsigned{b} << 8) | static_cast<unsigned char>(s[i + 1]), 2};
  return {b, 1};
}

// A bracket list "[...]" starting at `open`: its end (one past "]"), or 0 when it is not
// closed. An unclosed "[" is an ordinary character.
size_t ListEnd(std::string_view p, size_t open) {
  size_t i = open + 1;
  if (i < p.size() && p[i] == '!') ++i;
  while (i < p.size()) {
    if (p[i] == ']') return i + 1;
    i += CharAt(p, i).size;
  }
  return 0;
}

// Whether `c` is in the list between `first` and `end` ("]" excluded). "A-Z" is a range;
// a "-" at either end of the list is itself; a reversed range matches nothing. "[]" matches
// no character and "[!]" any one.
bool InList(std::string_view p, size_t first, size_t end, unsigned c) {
  size_t i = first;
  while (i < end) {
    const Char lo = CharAt(p, i);
    i += lo.size;
    if (i + 1 < end && p[i] == '-') {
      const Char hi = CharAt(p, i + 1);
      i += 1 + hi.size;
      if (lo.code <= c && c <= hi.code) return true;
    } else if (lo.code == c) {
      return true;
    }
  }
  return false;
}

// Matches the single-character element at `pi` against character `c`; `next` receives the
// position after the element.
bool ElementMatches(std::string_view p, size_t pi, unsigned c, size_t& next) {
  const char e = p[pi];
  if (e == '?') {
    next = pi + 1;
    return true;
  }
  if (e == '#') {
    next = pi + 1;
    return c >= '0' && c <= '9';
  }
  if (e == '[') {
    if (size_t end = ListEnd(p, pi)) {
      next = end;
      const bool negate = p[pi + 1] == '!';
      const size_t first = pi + (negate ? 2 : 1);
      return InList(p, first, end - 1, c) != negate;
    }
  }
  const Char pc = CharAt(p, pi);
  next = pi + pc.size;
  return pc.code == c;
}

}  // namespace

// Every element but "*" takes exactly one character, so greedy matching that backs up to the
// last "*" seen is complete, and its cost is bounded by text length times pattern length.
bool WildMatch(std::string_view text, std::string_view pattern) {
  size_t ti = 0, pi = 0;
  size_t starPi = std::string_view::npos;  // pattern position after the last "*"
  size_t starTi = 0;                       // text position that "*" is tried up to
  while (ti < text.size()) {
    if (pi < pattern.size() && pattern[pi] == '*') {
      starPi = ++pi;
      starTi = ti;
      continue;
    }
    const Char c = CharAt(text, ti);
    size_t next = 0;
    if (pi < pattern.size() && ElementMatches(pattern, pi, c.code, next)) {
      pi = next;
      ti += c.size;
      continue;
    }
    if (starPi == std::string_view::npos) return false;
    // Let the last "*" take one more character and try again after it.
    starTi += CharAt(text, starTi).size;
    ti = starTi;
    pi = starPi;
  }
  while (pi < pattern.size() && pattern[pi] == '*') ++pi;
  return pi == pattern.size();
}

}  // namespace vxq
