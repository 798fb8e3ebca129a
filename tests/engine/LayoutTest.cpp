/*
 * Loads layouts written as JSON into the canvas and checks the nodes, bindings and error messages
 * that come out. Loading a portrait document returns a record of what was built; a landscape
 * document is matched against that record by object path and fills a set of variants. Applying an
 * orientation then moves the existing nodes instead of building new ones. Errors are compared by a
 * part of their text, as the exact wording is what tells a layout's author where to look.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/Layout.h"
#include "engine/Ui.h"

using namespace engine;
using nlohmann::json;

class LayoutTest : public EngineFixture {
protected:
    // The base class has already built the engine when the loader asks for its pictures. The
    // loader is also given the handlers, which must therefore stay declared before it.
    LayoutTest() : loader(handlers, eng->pictures()) {
        // Writes the argument down as text, so a test sees both that the handler ran and what it
        // was given.
        handlers.add("_skipTurn", [this](const HandlerArg& a) { calls.push_back(a.asBool(true) ? "true" : "false"); });
        // The painter draws nothing: the layouts need a picture that is known by name, not its
        // looks.
        eng->pictures().addPainted("card/back", {100, 140}, [](Painter&) {});
    }
    void load(const json& doc) { loader.loadJson(doc, "gameScene.json", canvas()); }
    // Gives an empty string when the document loads without error. Just LayoutError is caught, so
    // another kind of exception still fails the test.
    std::string errorOf(const json& doc) {
        try {
            load(doc);
        } catch (const LayoutError& e) {
            return e.what();
        }
        return "";
    }

    HandlerRegistry handlers;
    LayoutLoader loader;
    std::vector<std::string> calls;
};

TEST_F(LayoutTest, BuildsObjectsWithTransformsPicturesTextsAndBindings) {
    load(json::parse(R"({"objects": [
        {"name": "passPlayer1", "tag": "Pass", "pos": [10, -20], "size": [200, 80], "scale": 0.5,
         "image": {"picture": "card/back", "color": "#FF000080"},
         "button": {"onClick": [{"handler": "_skipTurn", "arg": false}]},
         "children": [{"name": "txt", "text": {"text": "Pass", "size": 40, "align": "left"}}]}
    ]})"));
    Node* pass = canvas().findInTree("passPlayer1");
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->tag(), "Pass");
    EXPECT_EQ(pass->position(), (Vec2{10, -20}));
    // A single number in the document scales both axes.
    EXPECT_EQ(pass->scale(), (Vec2{0.5f, 0.5f}));
    // The last two digits of the colour are its alpha: 80 in hexadecimal is 128 of 255, about 0.5.
    EXPECT_NEAR(pass->get<Image>()->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(pass->find("txt")->get<Text>()->align, Align::Left);
    // Clicks the button directly, without pointer input, so no frame has to run first.
    pass->get<Button>()->click();
    EXPECT_EQ(calls, std::vector<std::string>{"false"});
    EXPECT_EQ(pass->get<Button>()->handlerNames(), std::vector<std::string>{"_skipTurn"});
}

TEST_F(LayoutTest, ErrorsNameTheFileAndTheObject) {
    // Nested objects are named by their path, as 'a/b'. Where the object itself cannot be named,
    // being a plain number or having a number for a name, the message names the list or the parent
    // it stands in.
    struct Case {
        const char* doc;
        const char* expected;
    } cases[] = {
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "button": {"onClick": ["_nope"]}}]}]})",
         "gameScene.json: object 'a/b': unknown handler '_nope'"},
        {R"({"objects": [{"name": "img", "image": {"picture": "missing/pic"}}]})",
         "gameScene.json: object 'img': unknown picture 'missing/pic'"},
        {R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})",
         "gameScene.json: object 'x': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "c", "image": {"color": "#12"}}]})", "gameScene.json: object 'c': bad colour"},
        {R"({"nothing": 1})", "gameScene.json: expected an object with an \"objects\" array"},
        {R"({"objects": [1]})", "gameScene.json: an object of \"objects\": "},
        {R"({"objects": [{"name": "a", "children": [{"name": 5}]}]})", "gameScene.json: an object under 'a': "},
    };
    // Looks for the expected text inside the message, because some messages go on after it with
    // the details.
    for (auto& c : cases) EXPECT_NE(errorOf(json::parse(c.doc)).find(c.expected), std::string::npos) << c.doc;
    // Nested far deeper than any screen: refused before the build runs out of stack.
    std::string deep = R"({"objects": [)";
    // The text is well-formed, each opening closed by the second loop and the outer object by the
    // last "]}", so the depth is the one thing left to refuse.
    for (int i = 0; i < 100000; ++i) deep += R"({"children": [)";
    for (int i = 0; i < 100000; ++i) deep += "]}";
    EXPECT_NE(errorOf(json::parse(deep + "]}")).find("nested more than 64 deep"), std::string::npos);
    // A required object that is not there is an error, not a null pointer for the caller to trip
    // over later.
    EXPECT_THROW(LayoutLoader::require(canvas(), "hand1", "gameScene.json"), LayoutError);
}

// A landscape variant moves and resizes the objects of its portrait file and
// nothing else; a switch back restores exactly what the portrait file gave.
TEST_F(LayoutTest, VariantPlacesTheSameObjectsElsewhereAndBack) {
    // The returned record links the paths to the nodes made, which the variant needs to find its
    // objects.
    auto built = loader.loadJson(json::parse(R"({"objects": [
        {"name": "box", "pos": [0, 100], "size": [600, 400], "children": [
            {"name": "title", "pos": [0, 150], "size": [500, 60], "text": {"text": "Hi", "size": 40}},
            {"name": "ok", "pos": [0, -150], "size": [200, 80], "button": {"onClick": ["_skipTurn"]}}]}
    ]})"), "menu.json", canvas());
    LayoutVariants variants;
    // Objects are listed by full path. "box/ok" changes nothing but must still be there, since an
    // object left out is an error. Entries may give a part of the values: the title changes its
    // font size and keeps its place.
    LayoutLoader::loadVariantJson(json::parse(R"({"objects": {
        "box": {"pos": [-300, 0], "size": [500, 600]},
        "box/title": {"fontSize": 30},
        "box/ok": {}}})"), "landscape/menu.json", built, variants);
    Node& box = *canvas().findInTree("box");
    Node& ok = *canvas().findInTree("ok");
    ok.setScale(0.5f);  // changed at run time, and not by the variant: left alone
    variants.apply(Orientation::Landscape);
    EXPECT_EQ(box.position(), (Vec2{-300, 0}));
    EXPECT_EQ(box.size(), (Vec2{500, 600}));
    EXPECT_EQ(canvas().findInTree("title")->get<Text>()->fontSize, 30);
    EXPECT_EQ(ok.position(), (Vec2{0, -150}));
    EXPECT_EQ(ok.scale(), (Vec2{0.5f, 0.5f}));
    variants.apply(Orientation::Portrait);
    // The portrait values come back from what was stored at loading, since the landscape ones had
    // overwritten them on the nodes.
    EXPECT_EQ(box.position(), (Vec2{0, 100}));
    EXPECT_EQ(box.size(), (Vec2{600, 400}));
    EXPECT_EQ(canvas().findInTree("title")->get<Text>()->fontSize, 40);
    // The button still has its handler after two switches, as the node was moved and never
    // rebuilt.
    ok.get<Button>()->click();
    EXPECT_EQ(calls.size(), 1u);
}

// A variant that lacks an object of its portrait file, adds one, or gives
// anything but places and sizes is refused, naming the variant and the object.
TEST_F(LayoutTest, VariantErrorsNameTheVariantFileAndTheObject) {
    // The paths here are a, a/b and c, and just a/b has a text. Most cases below break a single
    // rule against this.
    const json portrait = json::parse(R"({"objects": [
        {"name": "a", "children": [{"name": "b", "text": {"text": "x"}}]}, {"name": "c"}]})");
    // The case with a bare "b" shows that a nested object needs its full path; its name alone
    // counts as an unknown object.
    struct Case {
        const char* variant;
        const char* expected;
    } cases[] = {
        {R"({"objects": {"a": {}, "c": {}}})", "landscape/x.json: object 'a/b': has no landscape place"},
        {R"({"objects": {"a": {}, "a/b": {}, "c": {}, "d": {}}})", "landscape/x.json: object 'd': not in the portrait layout"},
        {R"({"objects": {"a": {}, "b": {}, "c": {}}})", "landscape/x.json: object 'b': not in the portrait layout"},
        {R"({"objects": {"a": {"button": {}}, "a/b": {}, "c": {}}})", "landscape/x.json: object 'a': 'button' cannot differ"},
        {R"({"objects": {"a": {"pos": "left"}, "a/b": {}, "c": {}}})", "landscape/x.json: object 'a': expected a number"},
        {R"({"objects": {"a": {}, "a/b": {}, "c": {"fontSize": 20}}})", "landscape/x.json: object 'c': fontSize given to an object without a text"},
        {R"({"objects": [{"name": "a"}]})", "landscape/x.json: expected an object with an \"objects\" object"},
    };
    for (auto& c : cases) {
        // The same portrait is added under the canvas again in each round. That is no clash: paths
        // have to be unique within one document, not across the canvas.
        auto built = loader.loadJson(portrait, "x.json", canvas());
        // Starts empty for each case, so what a refused variant may have added does not reach the
        // next one.
        LayoutVariants variants;
        std::string error;
        try {
            LayoutLoader::loadVariantJson(json::parse(c.variant), "landscape/x.json", built, variants);
        } catch (const LayoutError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.variant << " gave: " << error;
    }
    // Two objects on one path could not be placed apart.
    EXPECT_NE(errorOf(json::parse(R"({"objects": [{"name": "a"}, {"name": "a"}]})")).find("object 'a': another object"),
              std::string::npos);
}
