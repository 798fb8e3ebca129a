/*
 * Checks the card pictures without rendering them: a picture's paint callback runs against a
 * RecordingPainter, and the tests assert on the recorded colours, boxes, polygons and texts. The
 * fixture registers the art in a fresh Pictures for each test, and paint() looks an entry up by id
 * and plays it into a new recorder. Ids come from table::cardPictureId, so the tests cover the
 * mapping from suit, value and owner to an id as well as the drawing behind it.
 */
#include "table/CardArt.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Painter.h"
#include "engine/Pictures.h"

namespace {

using engine::Box;
using engine::Color;
using engine::Vec2;

// Records what a picture draws: every shape's colour and bounds, every text.
class RecordingPainter : public engine::Painter {
public:
    struct Text {
        std::string text;
        Color color;
    };
    std::vector<Color> fills;
    // Not parallel to `fills`: strokes add a box here but no colour there, so the two must not be
    // matched by index.
    std::vector<Box> bounds;
    std::vector<std::vector<Vec2>> polygons;
    std::vector<Text> texts;

    void fillRoundRect(Box box, float, Color c) override { shape(box, c); }
    // The colour is dropped, so filledWith() speaks of filled shapes only, and the box is kept as
    // given, without the line width.
    void strokeRoundRect(Box box, float, float, Color) override { bounds.push_back(box); }
    void fillEllipse(Box box, Color c) override { shape(box, c); }
    void fillPolygon(const std::vector<Vec2>& points, Color c) override {
        polygons.push_back(points);
        // Starts as an empty box on the first point, so the list must hold at least one.
        Box b{points[0].x, points[0].y, 0, 0};
        for (Vec2 p : points) {
            // The far edges are taken before x and y move, because w and h still refer to the old
            // origin. With x 10 and w 5, a point at 4 gives right 15, then x 4 and w 11.
            float right = std::max(b.x + b.w, p.x), bottom = std::max(b.y + b.h, p.y);
            b.x = std::min(b.x, p.x);
            b.y = std::min(b.y, p.y);
            b.w = right - b.x;
            b.h = bottom - b.y;
        }
        shape(b, c);
    }
    // The text's box is ignored, so the bounds check on the card does not cover texts.
    void text(const std::string& utf8, Box, float, Color c, engine::Align, bool) override {
        texts.push_back({utf8, c});
    }

    bool filledWith(Color c) const { return std::find(fills.begin(), fills.end(), c) != fills.end(); }
    std::string allText() const {
        std::string out;
        for (const Text& t : texts) out += t.text;
        return out;
    }

private:
    void shape(Box b, Color c) {
        bounds.push_back(b);
        fills.push_back(c);
    }
};

RecordingPainter paint(const engine::Pictures& pictures, const std::string& id) {
    RecordingPainter painter;
    const engine::Pictures::Entry* entry = pictures.find(id);
    // An unknown id, or an entry without a paint callback, gives an empty recording rather than a
    // failure, so callers have to check that something was drawn.
    if (entry && entry->paint) entry->paint(painter);
    return painter;
}

// The platform fills polygons as a fan from the centroid of their points, so
// every edge must turn the same way around it.
bool fansFromCentroid(const std::vector<Vec2>& points) {
    Vec2 c{};
    for (Vec2 p : points) c = c + p * (1.f / float(points.size()));
    int sign = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point to the first, so the closing edge is tested too.
        Vec2 a = points[i] - c, b = points[(i + 1) % points.size()] - c;
        // The sign tells which way the edge turns around the centroid. For the square (0,0),
        // (2,0), (2,2), (0,2) the centroid is (1,1) and each edge gives 2, so it passes.
        float cross = a.x * b.y - a.y * b.x;
        // An edge in line with the centroid spans a triangle of no area and has no direction to
        // compare.
        if (std::abs(cross) < 1e-4f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    // Fewer than three points enclose nothing; an empty list skips both loops and ends here as
    // false.
    return points.size() >= 3;
}

class CardArtTest : public ::testing::Test {
protected:
    CardArtTest() { table::registerCardArt(pictures); }
    engine::Pictures pictures;
    const std::vector<std::string> ranks{"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
};

TEST_F(CardArtTest, RegistersFiftyTwoDistinctFacesAndTheBackAtCardSize) {
    // A set, so two cards sharing an id would shrink it below 3 * 52 + 3 = 159 and fail the count.
    std::set<std::string> ids{table::kCardBackPicture, table::cardBackPictureId(1), table::cardBackPictureId(2)};
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 0; value < 13; ++value)
            for (int owner : {0, 1, 2}) ids.insert(table::cardPictureId(suit, value, owner));
    EXPECT_EQ(ids.size(), 3u * 52u + 3u);
    EXPECT_EQ(pictures.size(), ids.size() + 2u);  // and the two owners' marks
    for (const std::string& id : ids) {
        const engine::Pictures::Entry* entry = pictures.find(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->kind, engine::Pictures::Entry::Kind::Painted) << id;
        EXPECT_EQ(entry->units, (Vec2{100, 140})) << id;
    }
    EXPECT_EQ(table::cardPictureId(1, 12), "card/1/12");
}

TEST_F(CardArtTest, OutOfRangeCardsAreLoggedAndShowTheBack) {
    std::vector<std::string> lines;
    // The sink refers to the local `lines`, so it must be replaced before the test returns. The
    // checks in between are EXPECTs, which do not leave the function early.
    auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(table::cardPictureId(4, 0), table::kCardBackPicture);
    EXPECT_EQ(table::cardPictureId(0, 13), table::kCardBackPicture);
    EXPECT_EQ(table::cardPictureId(-1, 0), table::kCardBackPicture);
    engine::setLogSink(previous);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(CardArtTest, EachFaceShowsItsRankInItsSuitColour) {
    const Color red{200 / 255.f, 16 / 255.f, 46 / 255.f, 1};
    const Color black{26 / 255.f, 26 / 255.f, 26 / 255.f, 1};
    for (int suit = 0; suit < 4; ++suit) {
        // Suits 0 and 1 are the red ones, 2 and 3 the black ones.
        const bool redSuit = suit < 2;
        for (int value = 0; value < 13; ++value) {
            SCOPED_TRACE(table::cardPictureId(suit, value));
            RecordingPainter face = paint(pictures, table::cardPictureId(suit, value));
            // Both corner indices carry the rank ("10" may be set glyph by glyph).
            std::string all = face.allText();
            // The rank twice and nothing else: value 9 must read "1010".
            EXPECT_EQ(all, ranks[value] + ranks[value]);
            for (const auto& t : face.texts) EXPECT_EQ(t.color, redSuit ? red : black);
            EXPECT_TRUE(face.filledWith(redSuit ? red : black));
            // Values 0 to 9 are the ace to the ten; jack, queen and king (10 to 12) may also use
            // the other colour.
            EXPECT_FALSE(face.filledWith(redSuit ? black : red) && value < 10)
                << "pip cards and aces use only their own suit colour";
        }
    }
}

TEST_F(CardArtTest, EveryPictureStaysOnTheCardAndFillsOnlyFanShapedPolygons) {
    std::vector<std::string> ids{table::kCardBackPicture};
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 0; value < 13; ++value) ids.push_back(table::cardPictureId(suit, value));
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        RecordingPainter card = paint(pictures, id);
        // Without this, a picture missing from the registry would pass, as the loops below would
        // have nothing to check.
        EXPECT_FALSE(card.bounds.empty());
        for (const Box& b : card.bounds) {
            // The hundredth of a unit on each side of the 100 by 140 card allows for float
            // rounding.
            EXPECT_GE(b.x, -0.01f);
            EXPECT_GE(b.y, -0.01f);
            EXPECT_LE(b.x + b.w, 100.01f);
            EXPECT_LE(b.y + b.h, 140.01f);
        }
        for (const auto& polygon : card.polygons) EXPECT_TRUE(fansFromCentroid(polygon));
    }
}

}  // namespace
