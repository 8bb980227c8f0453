#include "forward/lzhuf.h"

#include <array>
#include <vector>

namespace vxq {

namespace {

constexpr int kWindow = 2048;  // the sliding window (a ring buffer)
constexpr int kLongest = 60;   // the longest match
constexpr int kShortest = 3;   // a shorter match goes as literals
// Symbols: the 256 byte values, then one for each match length.
constexpr int kSymbols = 256 + kLongest - kShortest + 1;
constexpr int kNodes = 2 * kSymbols - 1;
constexpr int kRoot = kNodes - 1;
// When the root's count reaches this, every count is halved and the tree rebuilt.
constexpr unsigned kMaxCount = 0x8000;

// The upper six bits of a position go in a fixed prefix code: these are the code lengths of
// the 64 values (short codes for the near positions); the codes are canonical.
constexpr std::array<int, 6> kLengthRuns{1, 3, 8, 12, 24, 16};  // of lengths 3, 4, ..., 8
constexpr int kShortestPositionCode = 3;

struct PositionCode {
  unsigned bits = 0;
  int length = 0;
};

std::array<PositionCode, 64> MakePositionCodes() {
  std::array<PositionCode, 64> codes{};
  unsigned next = 0;
  int value = 0;
  for (size_t run = 0; run < kLengthRuns.size(); ++run) {
    const int length = kShortestPositionCode + static_cast<int>(run);
    for (int k = 0; k < kLengthRuns[run]; ++k, ++value) {
      codes[value] = {next, length};
      ++next;
    }
    next <<= 1;
  }
  return codes;
}

const std::array<PositionCode, 64>& PositionCodes() {
  static const std::array<PositionCode, 64> codes = MakePositionCodes();
  return codes;
}

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  // The low `length` bits of `bits`, most significant first.
  void Put(uint64_t bits, int length) {
    for (int i = length - 1; i >= 0; --i) {
      pending_ = static_cast<unsigned>((pending_ << 1) | ((bits >> i) & 1));
      if (++count_ == 8) {
        out_.push_back(static_cast<char>(pending_));
        pending_ = 0;
        count_ = 0;
      }
    }
  }
  // The last bits, padded with zeros to a byte.
  void Flush() {
    if (count_ > 0) out_.push_back(static_cast<char>(pending_ << (8 - count_)));
    count_ = 0;
  }

 private:
  std::string& out_;
  unsigned pending_ = 0;
  int count_ = 0;
};

class BitReader {
 public:
  explicit BitReader(std::string_view in) : in_(in) {}
  // The next bit; false once the input is used up (then `Overrun()`).
  int Bit() {
    if (count_ == 0) {
      if (pos_ >= in_.size()) {
        overrun_ = true;
        return 0;
      }
      current_ = static_cast<unsigned char>(in_[pos_++]);
      count_ = 8;
    }
    --count_;
    return static_cast<int>((current_ >> count_) & 1);
  }
  bool Overrun() const { return overrun_; }

 private:
  std::string_view in_;
  size_t pos_ = 0;
  unsigned current_ = 0;
  int count_ = 0;
  bool overrun_ = false;
};

// The adaptive Huffman code of the literals and match lengths. Nodes are kept in order of
// their counts; siblings stand side by side (an even index and the next), so a node's bit is
// its index's lowest bit. `child_[n]` is the first child of node n, or kNodes + symbol for a
// leaf; `parent_[kNodes + symbol]` is the leaf's node.
class AdaptiveHuffman {
 public:
  AdaptiveHuffman() {
    for (int i = 0; i < kSymbols; ++i) {
      count_[i] = 1;
      child_[i] = i + kNodes;
      parent_[i + kNodes] = i;
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
      count_[j] = count_[i] + count_[i + 1];
      child_[j] = i;
      parent_[i] = parent_[i + 1] = j;
    }
    count_[kNodes] = 0xffff;  // a guard above every real count
    parent_[kRoot] = 0;
  }

  void Encode(int symbol, BitWriter& out) {
    uint64_t bits = 0;
    int length = 0;
    for (int node = parent_[symbol + kNodes]; node != kRoot; node = parent_[node]) {
      bits |= static_cast<uint64_t>(node & 1) << length;
      ++length;
    }
    out.Put(bits, length);
    Update(symbol);
  }

  int Decode(BitReader& in) {
    int node = child_[kRoot];
    while (node < kNodes) node = child_[node + in.Bit()];
    const int symbol = node - kNodes;
    Update(symbol);
    return symbol;
  }

 private:
  void Update(int symbol) {
    if (count_[kRoot] == kMaxCount) Rebuild();
    int node = parent_[symbol + kNodes];
    do {
      const unsigned raised = ++count_[node];
      // Keep the order: the node moves past every node of a lower count.
      int last = node + 1;
      if (raised > count_[last]) {
        while (raised > count_[++last]) {
        }
        --last;
        count_[node] = count_[last];
        count_[last] = raised;
        const int mine = child_[node];
        parent_[mine] = last;
        if (mine < kNodes) parent_[mine + 1] = last;
        const int theirs = child_[last];
        child_[last] = mine;
        parent_[theirs] = node;
        if (theirs < kNodes) parent_[theirs + 1] = node;
        child_[node] = theirs;
        node = last;
      }
      node = parent_[node];
    } while (node != 0);
  }

  // Halves the counts of the leaves and builds the tree anew from them.
  void Rebuild() {
    int leaves = 0;
    for (int i = 0; i < kNodes; ++i) {
      if (child_[i] >= kNodes) {
        count_[leaves] = (count_[i] + 1) / 2;
        child_[leaves] = child_[i];
        ++leaves;
      }
    }
    for (int i = 0, j = kSymbols; j < kNodes; i += 2, ++j) {
      const unsigned sum = count_[i] + count_[i + 1];
      int at = j - 1;
      while (sum < count_[at]) --at;
      ++at;
      for (int k = j; k > at; --k) {
        count_[k] = count_[k - 1];
        child_[k] = child_[k - 1];
      }
      count_[at] = sum;
      child_[at] = i;
    }
    for (int i = 0; i < kNodes; ++i) {
      const int c = child_[i];
      parent_[c] = i;
      if (c < kNodes) parent_[c + 1] = i;
    }
  }

  std::array<unsigned, kNodes + 1> count_{};
  std::array<int, kNodes + kSymbols> parent_{};
  std::array<int, kNodes> child_{};
};

void EncodePosition(int distance, BitWriter& out) {
  const PositionCode& upper = PositionCodes()[distance >> 6];
  out.Put(upper.bits, upper.length);
  out.Put(static_cast<unsigned>(distance & 0x3f), 6);
}

int DecodePosition(BitReader& in) {
  unsigned bits = 0;
  int length = 0;
  for (const PositionCode& code : PositionCodes()) {
    while (length < code.length) {
      bits = (bits << 1) | static_cast<unsigned>(in.Bit());
      ++length;
    }
    if (bits == code.bits) {
      int low = 0;
      for (int i = 0; i < 6; ++i) low = (low << 1) | in.Bit();
      return static_cast<int>((&code - PositionCodes().data()) << 6) | low;
    }
  }
  return 0;  // not reached: the code is complete
}

// The window as a binary search tree of its positions ordered by the bytes that follow them,
// one tree for each first byte; inserting a position finds its longest match on the way.
class MatchTree {
 public:
  static constexpr int kNone = kWindow;

  MatchTree() : buffer_(kWindow + kLongest - 1, ' ') {
    right_.assign(kWindow + 257, kNone);
    left_.assign(kWindow + 1, kNone);
    up_.assign(kWindow + 1, kNone);
  }

  unsigned char& At(int i) { return buffer_[static_cast<size_t>(i)]; }
  int matchLength = 0;
  int matchDistance = 0;  // distance back to the match, less one

  void Insert(int r) {
    int cmp = 1;
    const unsigned char* key = &buffer_[static_cast<size_t>(r)];
    int p = kWindow + 1 + key[0];
    right_[r] = left_[r] = kNone;
    matchLength = 0;
    for (;;) {
      if (cmp >= 0) {
        if (right_[p] == kNone) {
          right_[p] = r;
          up_[r] = p;
          return;
        }
        p = right_[p];
      } else {
        if (left_[p] == kNone) {
          left_[p] = r;
          up_[r] = p;
          return;
        }
        p = left_[p];
      }
      int i = 1;
      for (; i < kLongest; ++i)
        if ((cmp = key[i] - buffer_[static_cast<size_t>(p + i)]) != 0) break;
      if (i >= kShortest) {
        const int distance = ((r - p) & (kWindow - 1)) - 1;
        if (i > matchLength) {
          matchDistance = distance;
          if ((matchLength = i) >= kLongest) break;
        } else if (i == matchLength && distance < matchDistance) {
          matchDistance = distance;
        }
      }
    }
    // A full-length match: the new position takes the old one's place in the tree.
    up_[r] = up_[p];
    left_[r] = left_[p];
    right_[r] = right_[p];
    up_[left_[p]] = r;
    up_[right_[p]] = r;
    if (right_[up_[p]] == p)
      right_[up_[p]] = r;
    else
      left_[up_[p]] = r;
    up_[p] = kNone;
  }

  void Delete(int p) {
    if (up_[p] == kNone) return;
    int q;
    if (right_[p] == kNone) {
      q = left_[p];
    } else if (left_[p] == kNone) {
      q = right_[p];
    } else {
      q = left_[p];
      if (right_[q] != kNone) {
        do q = right_[q];
        while (right_[q] != kNone);
        right_[up_[q]] = left_[q];
        up_[left_[q]] = up_[q];
        left_[q] = left_[p];
        up_[left_[p]] = q;
      }
      right_[q] = right_[p];
      up_[right_[p]] = q;
    }
    up_[q] = up_[p];
    if (right_[up_[p]] == p)
      right_[up_[p]] = q;
    else
      left_[up_[p]] = q;
    up_[p] = kNone;
  }

 private:
  std::vector<unsigned char> buffer_;
  std::vector<int> left_, right_, up_;
};

void PutLength(std::string& out, uint32_t n) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

}  // namespace

std::string LzhufEncode(std::string_view text) {
  std::string out;
  PutLength(out, static_cast<uint32_t>(text.size()));
  if (text.empty()) return out;
  BitWriter bits(out);
  AdaptiveHuffman huffman;
  MatchTree tree;
  size_t next = 0;  // the next byte of `text` to enter the window
  int s = 0;
  int r = kWindow - kLongest;
  int len = 0;
  for (; len < kLongest && next < text.size(); ++len)
    tree.At(r + len) = static_cast<unsigned char>(text[next++]);
  for (int i = 1; i <= kLongest; ++i) tree.Insert(r - i);
  tree.Insert(r);
  do {
    if (tree.matchLength > len) tree.matchLength = len;
    int taken;
    if (tree.matchLength < kShortest) {
      taken = 1;
      huffman.Encode(tree.At(r), bits);
    } else {
      taken = tree.matchLength;
      huffman.Encode(255 - (kShortest - 1) + taken, bits);
      EncodePosition(tree.matchDistance, bits);
    }
    int i = 0;
    for (; i < taken && next < text.size(); ++i) {
      tree.Delete(s);
      const auto c = static_cast<unsigned char>(text[next++]);
      tree.At(s) = c;
      if (s < kLongest - 1) tree.At(s + kWindow) = c;
      s = (s + 1) & (kWindow - 1);
      r = (r + 1) & (kWindow - 1);
      tree.Insert(r);
    }
    for (; i < taken; ++i) {
      tree.Delete(s);
      s = (s + 1) & (kWindow - 1);
      r = (r + 1) & (kWindow - 1);
      if (--len != 0) tree.Insert(r);
    }
  } while (len > 0);
  bits.Flush();
  return out;
}

std::optional<std::string> LzhufDecode(std::string_view stream, size_t maxSize) {
  if (stream.size() < 4) return std::nullopt;
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i)
    size |= static_cast<uint32_t>(static_cast<unsigned char>(stream[i])) << (8 * i);
  if (size > maxSize) return std::nullopt;
  std::string text;
  text.reserve(size);
  std::vector<unsigned char> window(kWindow, ' ');
  BitReader in(stream.substr(4));
  AdaptiveHuffman huffman;
  int r = kWindow - kLongest;
  auto put = [&](unsigned char c) {
    text.push_back(static_cast<char>(c));
    window[static_cast<size_t>(r)] = c;
    r = (r + 1) & (kWindow - 1);
  };
  while (text.size() < size) {
    const int symbol = huffman.Decode(in);
    if (symbol < 256) {
      put(static_cast<unsigned char>(symbol));
    } else {
      const int from = (r - DecodePosition(in) - 1) & (kWindow - 1);
      const int length = symbol - 255 + (kShortest - 1);
      for (int k = 0; k < length && text.size() < size; ++k)
        put(window[static_cast<size_t>((from + k) & (kWindow - 1))]);
    }
    if (in.Overrun()) return std::nullopt;
  }
  return text;
}

uint16_t Crc16(std::string_view data) {
  unsigned crc = 0;
  for (char ch : data) {
    crc ^= static_cast<unsigned>(static_cast<unsigned char>(ch)) << 8;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
  }
  return static_cast<uint16_t>(crc & 0xffff);
}

std::string LzhufEncodeB1(std::string_view text) {
  const std::string stream = LzhufEncode(text);
  const uint16_t crc = Crc16(stream);
  return std::string{static_cast<char>(crc & 0xff), static_cast<char>(crc >> 8)} + stream;
}

std::optional<std::string> LzhufDecodeB1(std::string_view data, size_t maxSize) {
  if (data.size() < 2) return std::nullopt;
  const std::string_view stream = data.substr(2);
  const unsigned crc =
      static_cast<unsigned char>(data[0]) | (static_cast<unsigned char>(data[1]) << 8);
  if (Crc16(stream) != crc) return std::nullopt;
  return LzhufDecode(stream, maxSize);
}

}  // namespace vxq
