// The raster caches' bounds: a count and a byte budget, least recently used
// dropped first, the newest entry kept even when it alone is over budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/LruCache.h"

namespace {

using engine::LruCache;

struct Step {
    char key;
    std::size_t bytes;  // 0: a look-up instead of an insert
};

struct Case {
    const char* what;
    std::size_t capacity, maxBytes;
    std::vector<Step> steps;
    std::string kept;  // the keys left, any order
    std::size_t bytes;
};

TEST(LruCache, DropsTheLeastRecentlyUsedPastItsCountOrBytes) {
    const Case cases[] = {
        {"within both bounds", 4, 100, {{'a', 30}, {'b', 30}, {'c', 30}}, "abc", 90},
        {"past the bytes, the oldest goes", 4, 100, {{'a', 30}, {'b', 30}, {'c', 30}, {'d', 30}}, "bcd", 90},
        {"a look-up makes an entry recent", 4, 100, {{'a', 30}, {'b', 30}, {'c', 30}, {'a', 0}, {'d', 30}}, "acd", 90},
        {"one large entry pushes out several", 8, 100, {{'a', 30}, {'b', 30}, {'c', 30}, {'d', 80}}, "d", 80},
        {"the newest stays even over budget", 8, 100, {{'a', 30}, {'d', 150}}, "d", 150},
        {"past the count, the oldest goes", 2, 0, {{'a', 30}, {'b', 30}, {'c', 30}}, "bc", 60},
        {"an entry inserted again counts once", 4, 100, {{'a', 30}, {'b', 30}, {'a', 50}}, "ab", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LruCache<char, int> cache(c.capacity, c.maxBytes);
        for (const Step& s : c.steps) {
            if (s.bytes)
                cache.insert(s.key, int(s.bytes), s.bytes);
            else
                EXPECT_NE(cache.find(s.key), nullptr);
        }
        std::string kept;
        for (char k = 'a'; k <= 'z'; ++k)
            if (cache.find(k)) kept += k;
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(cache.bytes(), c.bytes);
        EXPECT_EQ(cache.size(), c.kept.size());
    }
    LruCache<char, int> cache(4, 100);
    cache.insert('a', 1, 60);
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(cache.find('a'), nullptr);
}

}  // namespace
