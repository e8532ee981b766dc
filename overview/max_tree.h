// The largest of a run of numbers, kept up to date one number at a time: a view of 100,000
// measures finds the densest of any stretch without a scan.
#pragma once

#include <cstddef>
#include <vector>

namespace quillforge {

class MaxTree {
 public:
  // size numbers, all 0.
  explicit MaxTree(std::size_t size = 0);
  std::size_t size() const { return size_; }
  void Set(std::size_t at, double value);
  double At(std::size_t at) const { return nodes_[leaves_ + at]; }
  // The largest of the numbers first..last - 1 and where it stands (the first such); 0 and
  // first for an empty run.
  struct Most {
    double value = 0;
    std::size_t at = 0;
  };
  Most Largest(std::size_t first, std::size_t last) const;

 private:
  std::size_t size_ = 0;
  std::size_t leaves_ = 1;
  std::vector<double> nodes_;  // nodes_[1] the root; node i's children 2i and 2i + 1
};

}  // namespace quillforge
