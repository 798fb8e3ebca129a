#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/Layout.h"
#include "engine/Ui.h"

using namespace engine;
using nlohmann::json;

class LayoutTest : public EngineFixture {
protected:
    LayoutTest() : loader(handlers, eng->pictures()) {
        handlers.add("_skipTurn", [this](const HandlerArg& a) { calls.push_back(a.asBool(true) ? "true" : "false"); });
        eng->pictures().addPainted("card/back", {100, 140}, [](Painter&) {});
    }
    void load(const json& doc) { loader.loadJson(doc, "gameScene.json", canvas()); }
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
    EXPECT_EQ(pass->scale(), (Vec2{0.5f, 0.5f}));
    EXPECT_NEAR(pass->get<Image>()->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(pass->find("txt")->get<Text>()->align, Align::Left);
    pass->get<Button>()->click();
    EXPECT_EQ(calls, std::vector<std::string>{"false"});
    EXPECT_EQ(pass->get<Button>()->handlerNames(), std::vector<std::string>{"_skipTurn"});
}

TEST_F(LayoutTest, ErrorsNameTheFileAndTheObject) {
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
    for (auto& c : cases) EXPECT_NE(errorOf(json::parse(c.doc)).find(c.expected), std::string::npos) << c.doc;
    // Nested far deeper than any screen: refused before the build runs out of stack.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 100000; ++i) deep += R"({"children": [)";
    for (int i = 0; i < 100000; ++i) deep += "]}";
    EXPECT_NE(errorOf(json::parse(deep + "]}")).find("nested more than 64 deep"), std::string::npos);
    EXPECT_THROW(LayoutLoader::require(canvas(), "hand1", "gameScene.json"), LayoutError);
}
