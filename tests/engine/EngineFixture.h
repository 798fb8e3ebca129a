/*
 * Builds an engine that tests can drive frame by frame, and runs one frame so that the scene
 * stands before a derived fixture's constructor adds nodes. Input and changes made by a test are
 * then worked through by its own calls to frames().
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"

// A headless engine on the virtual clock with one empty scene loaded.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>("");
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        eng->addScene("test", [](engine::Node&) {});
        eng->loadScene(0);
        eng->frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    engine::Node& canvas() { return eng->canvas(); }
    engine::Node* addNode(const std::string& name, engine::Node* parent = nullptr) {
        // Without a parent the node goes straight under the canvas.
        return (parent ? parent : &canvas())->addChild(engine::Node::create(name));
    }

    std::unique_ptr<engine::Engine> eng;
};
