// A scene built on a store of its own plays on it and leaves the persistent
// store as it was; the next scene load drops it with every change.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Component.h"

namespace {

// Writes on destruction, as a controller saving at the end of its scene would.
class WritesWhenDestroyed : public engine::Component {
public:
    void onDestroy() override { engine::Engine::get().store().setInt("written at the end", 1); }
};

class SceneStore : public EngineFixture {
protected:
    SceneStore() {
        eng->persistentStore().setInt("kept", 5);
        eng->addScene("practice", [this](engine::Node& canvas) {
            eng->useSceneStore(eng->persistentStore().memoryCopy());
            canvas.add<WritesWhenDestroyed>();
        });
        eng->addScene("real", [](engine::Node&) {});
    }
};

TEST_F(SceneStore, APracticeSceneReadsACopyAndItsWritesNeverReachThePersistentStore) {
    eng->loadScene("practice");
    frames(1);
    ASSERT_TRUE(eng->onSceneStore());
    EXPECT_EQ(eng->store().getInt("kept"), 5) << "the copy starts with the persistent values";
    eng->store().setInt("kept", 9);
    eng->store().setInt("new", 1);
    eng->store().deleteKey("kept");
    frames(1);
    EXPECT_EQ(eng->persistentStore().getInt("kept"), 5);
    EXPECT_FALSE(eng->persistentStore().hasKey("new"));

    eng->loadScene("real");
    frames(1);
    EXPECT_FALSE(eng->onSceneStore());
    EXPECT_EQ(&eng->store(), &eng->persistentStore());
    EXPECT_EQ(eng->store().getInt("kept"), 5);
    EXPECT_FALSE(eng->store().hasKey("written at the end")) << "a write while the scene ends stays in its copy";
}

TEST_F(SceneStore, EachOpeningStartsFromThePersistentStoreAgain) {
    eng->loadScene("practice");
    frames(1);
    eng->store().setInt("kept", 9);
    eng->loadScene("practice");
    frames(1);
    EXPECT_EQ(eng->store().getInt("kept"), 5);
}

TEST_F(SceneStore, MemoryCopyKeepsEveryKindOfValue) {
    engine::KeyValueStore original("");
    original.setInt("i", -3);
    original.setFloat("f", 2.5f);
    original.setString("s", "é\n");
    auto copy = original.memoryCopy();
    EXPECT_EQ(copy->all(), original.all());
    copy->setInt("i", 4);
    EXPECT_EQ(original.getInt("i"), -3);
}

}  // namespace
