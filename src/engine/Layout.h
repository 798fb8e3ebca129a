#pragma once
// Screen layouts are data: one JSON file per screen, holding objects with
// names, tags, rect transforms, pictures, texts, buttons bound to handlers by
// name (with an optional int or bool argument), toggles, scroll views,
// contact areas and game components by type name. Loading checks every
// handler, picture and component type at once and fails with a message that
// names the file and the object.
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "engine/Node.h"

namespace engine {

class Pictures;

class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The argument a layout gives a handler: none, an int or a bool.
struct HandlerArg {
    std::variant<std::monostate, int, bool> value;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;
};

class HandlerRegistry {
public:
    using Handler = std::function<void(const HandlerArg&)>;
    void add(const std::string& name, Handler h) { handlers_[name] = std::move(h); }
    bool has(const std::string& name) const { return handlers_.count(name) > 0; }
    // Runs a handler by name; unknown names are logged and ignored.
    void call(const std::string& name, const HandlerArg& arg) const;
    void clear() { handlers_.clear(); }

private:
    std::map<std::string, Handler> handlers_;
};

class LayoutLoader {
public:
    using ComponentFactory = std::function<void(Node& node, const nlohmann::json& spec)>;

    LayoutLoader(const HandlerRegistry& handlers, const Pictures& pictures);
    void addComponentType(const std::string& type, ComponentFactory factory);

    // Builds the file's objects as children of `parent`.
    void loadFile(const std::filesystem::path& file, Node& parent) const;
    void loadJson(const nlohmann::json& doc, const std::string& fileName, Node& parent) const;

    // The object a controller field names, anywhere below `root`; throws a
    // LayoutError naming the file and the object when it is missing.
    static Node& require(Node& root, const std::string& name, const std::string& fileName);

private:
    // `depth` counts the objects from the file's top level (1) down to this one.
    Node::Ptr build(const nlohmann::json& spec, const std::string& file, const std::string& parentPath, int depth) const;

    const HandlerRegistry& handlers_;
    const Pictures& pictures_;
    std::map<std::string, ComponentFactory> factories_;
};

Color parseColor(const nlohmann::json& v);

}  // namespace engine
