/*
 * Finds the shortest edit by extending, for each edit count d, the furthest x reached on every
 * diagonal k = x - y. A copy of the frontier is kept per round, and once both ends are reached
 * backtrack() walks the copies to recover the edits. With maxEdits 0 only equal sequences succeed.
 */
#include "engine/SequenceDiff.h"

#include <algorithm>

namespace engine {

namespace {

// Walks the recorded frontiers back from the end, collecting the edits.
void backtrack(const std::vector<std::vector<long>>& trace, long offset, long x, long y, SequenceDiff& out) {
    for (long d = long(trace.size()) - 1; d > 0; --d) {
        const std::vector<long>& v = trace[std::size_t(d)];
        long k = x - y;
        // Repeats the choice the forward search made, which works because trace[d] is the frontier
        // as it stood before round d.
        bool down = k == -d || (k != d && v[std::size_t(offset + k - 1)] < v[std::size_t(offset + k + 1)]);
        long prevK = down ? k + 1 : k - 1;
        long prevX = v[std::size_t(offset + prevK)];
        long prevY = prevX - prevK;
        if (down)
            out.added.push_back(std::size_t(prevY));
        else
            out.removed.push_back(std::size_t(prevX));
        x = prevX, y = prevY;
    }
    std::reverse(out.added.begin(), out.added.end());
    std::reverse(out.removed.begin(), out.removed.end());
}

}  // namespace

SequenceDiff diffSequences(const std::vector<uint64_t>& before, const std::vector<uint64_t>& after,
                           std::size_t maxEdits) {
    SequenceDiff out;
    const long n = long(before.size()), m = long(after.size());
    const long most = std::min<long>(n + m, long(maxEdits));
    const long offset = most + 1;
    // Diagonals -most-1 to most+1 are read, hence 2 * most + 3 entries.
    std::vector<long> v(std::size_t(2 * most + 3), 0);
    std::vector<std::vector<long>> trace;
    for (long d = 0; d <= most; ++d) {
        trace.push_back(v);
        for (long k = -d; k <= d; k += 2) {
            bool down = k == -d || (k != d && v[std::size_t(offset + k - 1)] < v[std::size_t(offset + k + 1)]);
            // From {A, B} to {B}, round 1 on k = 1 steps right to x = 1, removing A, then the
            // match on B leads to the end.
            long x = down ? v[std::size_t(offset + k + 1)] : v[std::size_t(offset + k - 1)] + 1;
            long y = x - k;
            while (x < n && y < m && before[std::size_t(x)] == after[std::size_t(y)]) ++x, ++y;
            v[std::size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                backtrack(trace, offset, n, m, out);
                return out;
            }
        }
    }
    out.tooLong = true;
    return out;
}

}  // namespace engine
