/*
 * Turns layout JSON into a tree of nodes and reads the variant files that place the same objects
 * differently. loadFile parses a file and hands it to loadJson, which calls build for each
 * top-level object; build recurses into the children and records every node under its path in an
 * ObjectIndex. That index is what the variant functions need, so the portrait file has to be
 * loaded first. Handler names, pictures and component types are checked during the build, so
 * handlers and factories must be registered before it. Problems with an object surface as a
 * LayoutError that carries the file and the object's path.
 */
#include "engine/Layout.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Contact.h"
#include "engine/Log.h"
#include "engine/Pictures.h"
#include "engine/Ui.h"

namespace engine {

using nlohmann::json;

// A bool converts to 1 or 0; the fallback is returned only when the layout gave no argument at
// all.
int HandlerArg::asInt(int fallback) const {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    return fallback;
}

bool HandlerArg::asBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* i = std::get_if<int>(&value)) return *i != 0;
    return fallback;
}

// The build has already checked the name, but the registry can be cleared or changed while buttons
// still refer to it, so a missing handler is logged here and not treated as fatal.
void HandlerRegistry::call(const std::string& name, const HandlerArg& arg) const {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        logWarning("no handler named " + name);
        return;
    }
    it->second(arg);
}

// Only references are kept: the registry and the pictures must outlive the loader.
LayoutLoader::LayoutLoader(const HandlerRegistry& handlers, const Pictures& pictures)
    : handlers_(handlers), pictures_(pictures) {}

// Registering a type a second time replaces its earlier factory.
void LayoutLoader::addComponentType(const std::string& type, ComponentFactory factory) {
    factories_[type] = std::move(factory);
}

namespace {

float hexByte(const std::string& s, std::size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; }

// A single number sets both axes, so 0.5 gives {0.5, 0.5}. Another shape, such as an array of
// three, yields the fallback without an error, while a two-element array holding a non-number
// throws from get and is reported by build.
Vec2 vec2(const json& v, Vec2 fallback) {
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    if (v.is_array() && v.size() == 2) return {v[0].get<float>(), v[1].get<float>()};
    return fallback;
}

// An unrecognised word counts as centred and raises no error; valign treats its own words the same
// way, with middle as the default.
Align align(const json& spec, const char* key) {
    std::string a = spec.value(key, "center");
    return a == "left" ? Align::Left : a == "right" ? Align::Right : Align::Center;
}

VAlign valign(const json& spec) {
    std::string a = spec.value("valign", "middle");
    return a == "top" ? VAlign::Top : a == "bottom" ? VAlign::Bottom : VAlign::Middle;
}

// A binding without "arg" keeps the empty variant, so the handler sees its own fallback. A
// fraction, a string or null throws, and build adds the file and the object to the message.
HandlerArg argOf(const json& binding) {
    HandlerArg arg;
    if (!binding.contains("arg")) return arg;
    const json& a = binding["arg"];
    if (a.is_boolean())
        arg.value = a.get<bool>();
    else if (a.is_number_integer())
        arg.value = a.get<int>();
    else
        throw std::invalid_argument("handler argument must be an int or a bool");
    return arg;
}

}  // namespace

// Accepts three or four numbers, used as they are, or six or eight hex digits with an optional
// '#'. Alpha is 1 when left out: "#ff8000" becomes 1, 128/255 (about 0.5), 0, 1.
Color parseColor(const json& v) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4))
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() == 6 || s.size() == 8) {
            // Each character is checked first because stoi alone would accept pairs such as "+f"
            // or " f". The cast matters as well: isxdigit is undefined for negative char values.
            for (char c : s)
                if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("bad colour " + v.dump());
            return {hexByte(s, 0), hexByte(s, 2), hexByte(s, 4), s.size() == 8 ? hexByte(s, 6) : 1.0f};
        }
    }
    throw std::invalid_argument("bad colour " + v.dump());
}

namespace {

// The screens nest their objects six deep at most; a file nested far deeper
// is damaged, and building it would recurse until the stack runs out.
constexpr int kDeepestNesting = 64;

// An object's name, read before the object's own error messages can name it.
std::string objectName(const json& spec, const std::string& file, const std::string& parentPath) {
    // value throws when the spec is not an object or its name is not a string. With no name to
    // report, the message points to the parent's path, or to the "objects" array at the top level.
    try {
        return spec.value("name", "");
    } catch (const json::exception& e) {
        throw LayoutError(file + ": an object " + (parentPath.empty() ? "of \"objects\"" : "under '" + parentPath + "'") +
                          ": " + e.what());
    }
}

}  // namespace

Node::Ptr LayoutLoader::build(const json& spec, const std::string& file, const std::string& parentPath, int depth,
                               ObjectIndex& index) const {
    std::string name = objectName(spec, file, parentPath);
    // The path leaves out the node the file is loaded into: a top-level "a" with a child "b" gives
    // "a" and "a/b". Variant files use these same paths as keys.
    std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    auto fail = [&](const std::string& what) { throw LayoutError(file + ": object '" + where + "': " + what); };
    try {
        auto node = Node::create(name, spec.value("tag", ""));
        node->setActive(spec.value("active", true));
        if (spec.contains("anchor")) node->setAnchor(vec2(spec["anchor"], {0.5f, 0.5f}));
        if (spec.contains("pos")) node->setPosition(vec2(spec["pos"], {}));
        if (spec.contains("size")) node->setSize(vec2(spec["size"], {100, 100}));
        if (spec.contains("scale")) node->setScale(vec2(spec["scale"], {1, 1}));
        node->setZ(spec.value("z", 0.0f));

        if (spec.contains("image")) {
            const json& s = spec["image"];
            auto* img = node->add<Image>();
            img->picture = s.value("picture", "");
            if (!img->picture.empty() && !pictures_.has(img->picture)) fail("unknown picture '" + img->picture + "'");
            if (s.contains("color")) img->color = parseColor(s["color"]);
            img->cornerRadius = s.value("radius", 0.0f);
            if (s.contains("border")) img->borderColor = parseColor(s["border"]);
            // A border colour without a width gets a width of 2; with neither, the width is 0.
            img->borderWidth = s.value("borderWidth", s.contains("border") ? 2.0f : 0.0f);
            img->raycastTarget = s.value("raycast", true);
            img->tintAsGlow = s.value("tintAsGlow", false);
        }
        if (spec.contains("text")) {
            const json& s = spec["text"];
            auto* t = node->add<Text>();
            t->text = s.value("text", "");
            t->fontSize = s.value("size", 32.0f);
            if (s.contains("color")) t->color = parseColor(s["color"]);
            t->align = align(s, "align");
            t->valign = valign(s);
            t->bold = s.value("bold", false);
            t->wrap = s.value("wrap", true);
        }
        if (spec.contains("button")) {
            const json& s = spec["button"];
            auto* b = node->add<Button>();
            b->interactable = s.value("interactable", true);
            b->dimWhenDisabled = s.value("dim", true);
            if (s.contains("onClick")) {
                // A binding is either a plain handler name or an object with "handler" and an
                // optional "arg".
                for (const json& binding : s["onClick"]) {
                    std::string handler = binding.is_string() ? binding.get<std::string>() : binding.value("handler", "");
                    if (!handlers_.has(handler)) fail("unknown handler '" + handler + "'");
                    HandlerArg arg = binding.is_object() ? argOf(binding) : HandlerArg{};
                    // The listener holds the registry's address and the handler's name, not the
                    // function, so the lookup happens at the click and finds whatever is
                    // registered then. The registry must therefore outlive the buttons.
                    const HandlerRegistry* reg = &handlers_;
                    b->addListener([reg, handler, arg] { reg->call(handler, arg); }, handler);
                }
            }
        }
        if (spec.contains("toggle")) {
            const json& s = spec["toggle"];
            auto* t = node->add<Toggle>();
            t->interactable = s.value("interactable", true);
            t->setIsOnWithoutNotify(s.value("isOn", false));
            t->graphicName = s.value("graphic", std::string("Checkmark"));
        }
        if (spec.contains("scroll")) node->add<ScrollView>();
        if (spec.value("clip", false)) node->add<ClipChildren>();
        if (spec.contains("contact")) {
            const json& s = spec["contact"];
            auto* c = node->add<ContactArea>();
            c->enabled = s.value("enabled", true);
            if (s.contains("inset")) c->inset = vec2(s["inset"], {});
        }
        if (auto children = spec.find("children"); children != spec.end()) {
            // Top-level objects have depth 1, so an object at depth 64 may exist but may not have
            // a "children" entry. The check comes before the recursion it limits.
            if (depth >= kDeepestNesting) fail("objects nested more than " + std::to_string(kDeepestNesting) + " deep");
            for (const json& child : *children) node->addChild(build(child, file, where, depth + 1, index));
        }
        // Components come after the children, so a factory can already find the whole subtree
        // below its node. It cannot reach the parent yet: the node is attached only once build has
        // returned.
        if (spec.contains("components")) {
            for (const json& c : spec["components"]) {
                std::string type = c.value("type", "");
                auto it = factories_.find(type);
                if (it == factories_.end()) fail("unknown component type '" + type + "'");
                it->second(*node, c);
            }
        }
        // A variant places objects by path: two objects on one path could
        // not be told apart there.
        if (!index.emplace(where, node.get()).second) fail("another object of the file has the same path");
        return node;
    } catch (const LayoutError&) {
        throw;
    } catch (const std::exception& e) {
        fail(e.what());
    }
    // Never reached, since fail always throws; it only gives the function a return on this path.
    return nullptr;
}

LayoutLoader::ObjectIndex LayoutLoader::loadJson(const json& doc, const std::string& fileName, Node& parent) const {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw LayoutError(fileName + ": expected an object with an \"objects\" array");
    // The index holds plain pointers that own nothing, so its entries are good only as long as the
    // nodes in the tree live.
    ObjectIndex index;
    for (const json& spec : doc["objects"]) parent.addChild(build(spec, fileName, "", 1, index));
    return index;
}

namespace {

json readLayoutFile(const std::filesystem::path& file, const std::string& shownName) {
    std::ifstream in(file);
    if (!in) throw LayoutError(file.string() + ": cannot be read");
    try {
        // The third argument makes a syntax error throw, and the last lets layout files contain
        // comments.
        return json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const std::exception& e) {
        throw LayoutError(shownName + ": " + e.what());
    }
}

// Keeps the folder with the file name, so "x/y/z.json" is shown as "y/z.json" and a message tells
// a variant from a file of the same name elsewhere.
std::string variantName(const std::filesystem::path& file) {
    return file.parent_path().filename().string() + "/" + file.filename().string();
}

// Stricter than vec2: a wrong shape throws here and never falls back to a default.
Vec2 variantVec2(const json& v) {
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) return {v[0].get<float>(), v[1].get<float>()};
    throw std::invalid_argument("expected a number or two, got " + v.dump());
}

Placement placementOf(const json& entry, const Node& node) {
    if (!entry.is_object()) throw std::invalid_argument("expected an object of places and sizes");
    Placement p;
    // Only the keys present are filled in, so {} gives an untouched Placement. An unknown key
    // throws, which catches misspellings as well as properties a variant may not change.
    for (const auto& [key, value] : entry.items()) {
        if (key == "pos")
            p.position = variantVec2(value);
        else if (key == "size")
            p.size = variantVec2(value);
        else if (key == "anchor")
            p.anchor = variantVec2(value);
        else if (key == "scale")
            p.scale = variantVec2(value);
        else if (key == "fontSize") {
            if (!value.is_number()) throw std::invalid_argument("fontSize must be a number");
            if (!node.get<Text>()) throw std::invalid_argument("fontSize given to an object without a text");
            p.fontSize = value.get<float>();
        } else
            throw std::invalid_argument("'" + key +
                                        "' cannot differ in a variant (only pos, size, anchor, scale and fontSize)");
    }
    return p;
}

}  // namespace

// The two loops together require the paths of the variant and of the built layout to be the same
// set: the first rejects an entry without an object, the second an object without an entry.
// Placements are added during the first loop, so `into` may already hold some when an error is
// thrown.
void LayoutLoader::loadVariantJson(const json& doc, const std::string& fileName, const ObjectIndex& built,
                                   LayoutVariants& into) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_object())
        throw LayoutError(fileName + ": expected an object with an \"objects\" object of paths");
    const json& entries = doc["objects"];
    for (const auto& [path, entry] : entries.items()) {
        auto it = built.find(path);
        if (it == built.end()) throw LayoutError(fileName + ": object '" + path + "': not in the portrait layout");
        try {
            into.add(*it->second, placementOf(entry, *it->second));
        } catch (const std::exception& e) {
            throw LayoutError(fileName + ": object '" + path + "': " + e.what());
        }
    }
    for (const auto& [path, node] : built)
        if (!entries.contains(path)) throw LayoutError(fileName + ": object '" + path + "': has no landscape place");
}

void LayoutLoader::loadVariantFile(const std::filesystem::path& file, const ObjectIndex& built,
                                   LayoutVariants& into) const {
    const std::string name = variantName(file);
    loadVariantJson(readLayoutFile(file, name), name, built, into);
}

LayoutLoader::ObjectIndex LayoutLoader::loadFile(const std::filesystem::path& file, Node& parent) const {
    return loadJson(readLayoutFile(file, file.filename().string()), file.filename().string(), parent);
}

// The root itself is tried before the tree below it. The result is a reference, so callers need no
// null check: a missing object ends in the exception.
Node& LayoutLoader::require(Node& root, const std::string& name, const std::string& fileName) {
    if (root.name() == name) return root;
    if (Node* n = root.findInTree(name)) return *n;
    throw LayoutError(fileName + ": missing object '" + name + "'");
}

}  // namespace engine
