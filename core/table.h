#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// A table indexed first..last, as the game's arrays are declared. An index outside the range never reaches memory
// outside the table: reading gives a default element, and writing goes to a scratch element that the next
// out-of-range access resets. Callers that take an index from a message check it with contains() first; this is
// the last line of defence, not the rule.
template <typename T>
class Table {
 public:
  Table() = default;  // absent: no elements
  Table(std::int64_t first, std::int64_t last) { recreate(first, last); }

  // Discards every element and makes first..last anew, each a default element (none when last < first).
  void recreate(std::int64_t first, std::int64_t last) {
    first_ = first;
    items_.assign(last >= first ? static_cast<std::size_t>(last - first + 1) : 0, T{});
  }
  void clear() { items_.clear(); }

  std::int64_t first() const { return first_; }
  std::int64_t last() const { return first_ + static_cast<std::int64_t>(items_.size()) - 1; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  bool contains(std::int64_t index) const { return index >= first_ && index <= last(); }

  T& operator()(std::int64_t index) {
    if (!contains(index)) {
      scratch_ = T{};
      return scratch_;
    }
    return items_[static_cast<std::size_t>(index - first_)];
  }
  const T& operator()(std::int64_t index) const {
    static const T neutral{};
    return contains(index) ? items_[static_cast<std::size_t>(index - first_)] : neutral;
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  friend bool operator==(const Table& a, const Table& b) { return a.first_ == b.first_ && a.items_ == b.items_; }

 private:
  std::int64_t first_ = 1;
  std::vector<T> items_;
  T scratch_{};
};

// A two-dimensional table (x0..x1, y0..y1) with the same out-of-range rule; the x index varies fastest in memory.
template <typename T>
class Grid {
 public:
  Grid() = default;
  Grid(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1) { recreate(x0, x1, y0, y1); }

  void recreate(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1) {
    x0_ = x0;
    y0_ = y0;
    width_ = x1 >= x0 ? x1 - x0 + 1 : 0;
    height_ = y1 >= y0 ? y1 - y0 + 1 : 0;
    cells_.assign(static_cast<std::size_t>(width_ * height_), T{});
  }
  void clear() { recreate(0, -1, 0, -1); }

  std::int64_t firstX() const { return x0_; }
  std::int64_t lastX() const { return x0_ + width_ - 1; }
  std::int64_t firstY() const { return y0_; }
  std::int64_t lastY() const { return y0_ + height_ - 1; }
  std::int64_t width() const { return width_; }
  std::int64_t height() const { return height_; }
  bool empty() const { return cells_.empty(); }
  bool contains(std::int64_t x, std::int64_t y) const {
    return x >= x0_ && x < x0_ + width_ && y >= y0_ && y < y0_ + height_;
  }

  T& operator()(std::int64_t x, std::int64_t y) {
    if (!contains(x, y)) {
      scratch_ = T{};
      return scratch_;
    }
    return cells_[offset(x, y)];
  }
  const T& operator()(std::int64_t x, std::int64_t y) const {
    static const T neutral{};
    return contains(x, y) ? cells_[offset(x, y)] : neutral;
  }

  void fill(const T& value) { std::fill(cells_.begin(), cells_.end(), value); }

  friend bool operator==(const Grid& a, const Grid& b) {
    return a.x0_ == b.x0_ && a.y0_ == b.y0_ && a.width_ == b.width_ && a.height_ == b.height_ && a.cells_ == b.cells_;
  }

 private:
  std::size_t offset(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>((y - y0_) * width_ + (x - x0_));
  }

  std::int64_t x0_ = 0;
  std::int64_t y0_ = 0;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  std::vector<T> cells_;
  T scratch_{};
};
