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

#include "engine/LayoutVariants.h"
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

    // Every object a file built, by its path of names ("a/b/c").
    using ObjectIndex = std::map<std::string, Node*>;

    // Builds the file's objects as children of `parent`.
    ObjectIndex loadFile(const std::filesystem::path& file, Node& parent) const;
    ObjectIndex loadJson(const nlohmann::json& doc, const std::string& fileName, Node& parent) const;

    // Reads the landscape variant of a layout whose objects `built` holds:
    // {"objects": {"<path>": {"pos": .., "size": .., "anchor": .., "scale": ..,
    // "fontSize": ..}, ...}}, one entry for every object of the portrait file
    // ({} where nothing differs) and none for any other. Anything else is a
    // LayoutError naming the variant file and the object.
    void loadVariantFile(const std::filesystem::path& file, const ObjectIndex& built, LayoutVariants& into) const;
    static void loadVariantJson(const nlohmann::json& doc, const std::string& fileName, const ObjectIndex& built,
                                LayoutVariants& into);

    // The object a controller field names, anywhere below `root`; throws a
    // LayoutError naming the file and the object when it is missing.
    static Node& require(Node& root, const std::string& name, const std::string& fileName);

private:
    // `depth` counts the objects from the file's top level (1) down to this one.
    Node::Ptr build(const nlohmann::json& spec, const std::string& file, const std::string& parentPath, int depth,
                    ObjectIndex& index) const;

    const HandlerRegistry& handlers_;
    const Pictures& pictures_;
    std::map<std::string, ComponentFactory> factories_;
};

Color parseColor(const nlohmann::json& v);

}  // namespace engine
