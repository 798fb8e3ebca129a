#pragma once
// The shortest edit between two sequences of keys (Myers' algorithm): which
// entries of the first are gone and which of the second are new, everything
// else kept in the same order. The drawing uses it to find the items of a
// frame that differ from the last one; an edit longer than `maxEdits` is
// reported as such instead, since then redrawing everything is cheaper.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct SequenceDiff {
    bool tooLong = false;
    std::vector<std::size_t> removed;  // indices into `before`, ascending
    std::vector<std::size_t> added;    // indices into `after`, ascending
};

SequenceDiff diffSequences(const std::vector<uint64_t>& before, const std::vector<uint64_t>& after,
                           std::size_t maxEdits);

}  // namespace engine
