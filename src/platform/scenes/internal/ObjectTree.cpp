/*
 * Parses a scene or template file once into plain definitions, then builds live objects from them
 * on request. Parse fills NodeDef and ComponentDef values through the Parser; component fields
 * stay undecoded, as pointers into the JSON document kept beside them. Build works in passes: it
 * creates the objects under inactive roots, places the first root, attaches the components, reads
 * their fields, and activates last. This order lets a field refer by id to an object or component
 * that comes later in the file.
 */
#include "platform/scenes/internal/ObjectTree.h"

#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/content/JsonView.h"
#include "platform/content/internal/ContentDocument.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/FieldCodec.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scenes/Scene.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// What Build needs to make one component. `fields` points into the document held by Impl and is
// null when the file gives none; `path` is where the component stands in the file, so that errors
// found while reading its fields can name the place.
struct ComponentDef {
    const TypeInfo* type = nullptr;
    std::string id;
    bool enabled = true;
    const Json* fields = nullptr;
    std::string path;
};

// The initial values are what an object gets for keys its file leaves out. The rotation is the
// identity, since glm's constructor takes w first. Build keeps pointers to these nodes while it
// runs, so they must not move after Parse.
struct NodeDef {
    std::string id;
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentDef> components;
    std::vector<NodeDef> children;
};

// Runs one part of a parse; with a sink a problem is reported and the part is skipped.
template <class F>
bool Guarded(ContentReader& reader, F&& part) {
    // Only ContentError is caught. Whatever the part wrote before failing is not undone, so a
    // caller that needs a whole result fills a local and keeps it only when this returns true.
    try {
        part();
        return true;
    } catch (const ContentError& error) {
        reader.Report(error);
        return false;
    }
}

// Serves one file: ids_ spans all its objects and components, so the two kinds share one set of
// ids. The code after a Fail or FailKind relies on that call throwing, as it goes on to use the
// value as valid.
class Parser {
public:
    // Deeper trees are surely a mistake, and the build recurses once per level.
    static constexpr int kMaxDepth = 256;

    explicit Parser(ContentReader& reader) : reader_(reader) {}

    // Assigns `out` last, so an empty, non-string or repeated id leaves the owner without one and
    // the first user of a repeated id keeps it.
    void ParseId(const Json& value, std::string& out) {
        JsonView v = JsonView::FromNative(&value);
        ContentReader::Scope scope(reader_, "id");
        if (!v.IsString() || v.AsString().empty()) reader_.FailKind(v, "a non-empty string");
        if (!ids_.insert(v.AsString()).second) reader_.Fail("the id '" + v.AsString() + "' is used twice in this file");
        out = v.AsString();
    }

    // Answers false only when the node as a whole is unusable: nested too deep or not a JSON
    // object. Each key is guarded separately, so with a sink one bad key is reported and the
    // remaining keys are still read.
    bool ParseNode(const Json& j, NodeDef& node, int depth = 0) {
        JsonView view = JsonView::FromNative(&j);
        // A root has depth 0, so an object at depth 256 is accepted and one at 257 is refused
        // before its children are looked at. This bounds the recursion here and in CreateNode.
        if (depth > kMaxDepth) {
            return Guarded(reader_,
                           [&] { reader_.Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels"); });
        }
        if (!view.IsObject()) {
            return Guarded(reader_, [&] { reader_.FailKind(view, "an object description"); });
        }
        bool named = false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& value = it.value();
            JsonView v = JsonView::FromNative(&value);
            Guarded(reader_, [&] {
                // Handled ahead of the scope below because ParseId opens its own "id" scope;
                // otherwise the error path would contain it twice.
                if (key == "id") {
                    ParseId(value, node.id);
                    return;
                }
                ContentReader::Scope scope(reader_, key);
                if (key == "name") {
                    FieldCodec<std::string>::Read(v, node.name, reader_);
                    named = true;
                } else if (key == "tag") {
                    FieldCodec<std::string>::Read(v, node.tag, reader_);
                } else if (key == "layer") {
                    FieldCodec<int>::Read(v, node.layer, reader_);
                    if (node.layer < 0 || node.layer > 31) reader_.Fail("a layer is 0 to 31");
                } else if (key == "active") {
                    FieldCodec<bool>::Read(v, node.active, reader_);
                } else if (key == "transform") {
                    ParseTransform(value, node);
                } else if (key == "components") {
                    if (!v.IsArray()) reader_.FailKind(v, "an array of components");
                    for (std::size_t i = 0; i < value.size(); ++i) {
                        ContentReader::Scope element(reader_, i);
                        // Parsed into a local, so a component that fails is dropped whole instead
                        // of entering the list half filled.
                        ComponentDef def;
                        if (Guarded(reader_, [&] { ParseComponent(value[i], def); })) {
                            node.components.push_back(std::move(def));
                        }
                    }
                } else if (key == "children") {
                    if (!v.IsArray()) reader_.FailKind(v, "an array of objects");
                    for (std::size_t i = 0; i < value.size(); ++i) {
                        ContentReader::Scope element(reader_, i);
                        NodeDef child;
                        if (ParseNode(value[i], child, depth + 1)) node.children.push_back(std::move(child));
                    }
                } else {
                    reader_.Fail("unknown key '" + key +
                                 "' of an object (id, name, tag, layer, active, transform, "
                                 "components, children)");
                }
            });
        }
        // Decided after the loop because keys may come in any order. An object with only the id
        // "door" is named "door"; one with neither id nor name stays "Object". A name that failed
        // to read also falls back to the id.
        if (!named && !node.id.empty()) node.name = node.id;
        return true;
    }

private:
    // Guards each member separately, so a bad rotation does not keep the position or scale from
    // being read.
    void ParseTransform(const Json& value, NodeDef& node) {
        JsonView v = JsonView::FromNative(&value);
        if (!v.IsObject()) reader_.FailKind(v, "an object {position, rotation, scale}");
        for (auto it = value.begin(); it != value.end(); ++it) {
            Guarded(reader_, [&] {
                ContentReader::Scope scope(reader_, it.key());
                JsonView member = JsonView::FromNative(&it.value());
                if (it.key() == "position") {
                    FieldCodec<glm::vec3>::Read(member, node.position, reader_);
                } else if (it.key() == "rotation") {
                    FieldCodec<glm::quat>::Read(member, node.rotation, reader_);
                } else if (it.key() == "scale") {
                    FieldCodec<glm::vec3>::Read(member, node.scale, reader_);
                } else {
                    reader_.Fail("unknown key '" + it.key() + "' of a transform (position, rotation, scale)");
                }
            });
        }
    }

    void ParseComponent(const Json& j, ComponentDef& def) {
        JsonView view = JsonView::FromNative(&j);
        if (!view.IsObject()) reader_.FailKind(view, "a component {\"type\": ..., \"fields\": {...}}");
        // Taken before any scope is opened here, so it names the component itself; Build appends
        // ".fields" to it.
        def.path = reader_.path();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key != "type" && key != "id" && key != "enabled" && key != "fields") {
                Guarded(reader_, [&] {
                    ContentReader::Scope scope(reader_, key);
                    reader_.Fail("unknown key '" + key + "' of a component (type, id, enabled, fields)");
                });
            }
        }
        {
            // Not guarded, unlike the other keys: without a creatable component type there is
            // nothing to build, so the error leaves this method and the caller drops the
            // component. The checks below also depend on def.type being set.
            ContentReader::Scope scope(reader_, "type");
            JsonView type = view.Get("type");
            if (!type.IsString()) reader_.FailKind(type, "a component type name");
            def.type = TypeRegistry::Find(type.AsString());
            if (!def.type) reader_.Fail("unknown component type '" + type.AsString() + "'");
            if (def.type->kind() != TypeKind::Component) {
                reader_.Fail("'" + type.AsString() + "' is a " + TypeInfo::KindName(def.type->kind()) +
                             " type, not a component type");
            }
            if (!def.type->CanCreate()) reader_.Fail("'" + type.AsString() + "' cannot be created from content");
        }
        // Indexing a const Json requires the key to exist, hence the contains test before each
        // access.
        if (j.contains("id")) Guarded(reader_, [&] { ParseId(j["id"], def.id); });
        if (j.contains("enabled")) {
            Guarded(reader_, [&] {
                ContentReader::Scope scope(reader_, "enabled");
                FieldCodec<bool>::Read(JsonView::FromNative(&j["enabled"]), def.enabled, reader_);
                const TypeInfo* behaviour = TypeRegistry::Find<Behaviour>();
                // Giving the key at all is an error for other components, even with the value
                // true. Build applies the flag to behaviours only.
                if (!behaviour || !def.type->IsA(*behaviour)) reader_.Fail("only behaviours can be disabled");
            });
        }
        if (j.contains("fields")) {
            const Json& fields = j["fields"];
            if (!fields.is_object()) {
                Guarded(reader_, [&] {
                    ContentReader::Scope scope(reader_, "fields");
                    reader_.FailKind(JsonView::FromNative(&fields), "an object of fields");
                });
            } else {
                // Kept undecoded, because references among the fields can be resolved only once
                // Build has created the objects they name.
                def.fields = &fields;
            }
        }
    }

    ContentReader& reader_;
    std::unordered_set<std::string> ids_;
};

}  // namespace

// Holds the document together with the definitions that point into it, so that neither outlives
// the other. Replacing the document would leave the `fields` pointers dangling.
struct ObjectTree::Impl {
    Kind kind = Kind::Scene;
    std::string file;
    ContentDocument document;
    std::vector<NodeDef> roots;
};

ObjectTree::ObjectTree(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
ObjectTree::~ObjectTree() = default;

ObjectTree::Kind ObjectTree::kind() const { return impl_->kind; }
const std::string& ObjectTree::file() const { return impl_->file; }
std::size_t ObjectTree::rootCount() const { return impl_->roots.size(); }
// at() throws std::out_of_range for an index that is not below rootCount().
bool ObjectTree::rootActive(std::size_t index) const { return impl_->roots.at(index).active; }
const std::string& ObjectTree::rootName(std::size_t index) const { return impl_->roots.at(index).name; }

// Gives null when the text does not parse, the top-level value is missing or of the wrong kind, or
// a template's root is unusable. With a sink, smaller problems are reported and the tree comes
// back without the faulty parts.
std::unique_ptr<ObjectTree> ObjectTree::Parse(Kind kind, std::string file, const std::string& text,
                                              ContentCheck* sink) {
    auto impl = std::make_unique<Impl>();
    impl->kind = kind;
    impl->file = file;
    ContentReader reader(file, nullptr);
    reader.SetSink(sink);
    try {
        impl->document = ContentDocument::Parse(file, text);
    } catch (const ContentError& e) {
        reader.Report(e);
        return nullptr;
    }
    // Refers to the document already stored in impl, since the definitions keep pointers into it
    // after this call.
    const Json& doc = *static_cast<const Json*>(impl->document.root().native());
    const char* top = kind == Kind::Scene ? "objects" : "root";
    if (!doc.is_object()) {
        reader.Report(ContentError(
            file, "$",
            std::string("expected an object with \"") + top + "\", got " + JsonView::FromNative(&doc).KindName()));
        return nullptr;
    }
    Parser parser(reader);
    bool usable = true;
    // Runs before the test for the missing key, so with a sink a scene file that says "object"
    // gets both reports: the unknown "object" and the missing "objects".
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == top) continue;
        Guarded(reader, [&] {
            ContentReader::Scope scope(reader, it.key());
            reader.Fail("unknown key '" + it.key() + "' (a " + (kind == Kind::Scene ? "scene" : "template") +
                        " file has \"" + top + "\")");
        });
    }
    if (!doc.contains(top)) {
        reader.Report(ContentError(file, "$", std::string("missing \"") + top + "\""));
        return nullptr;
    }
    ContentReader::Scope scope(reader, top);
    const Json& value = doc[top];
    if (kind == Kind::Scene) {
        if (!value.is_array()) {
            Guarded(reader, [&] { reader.FailKind(JsonView::FromNative(&value), "an array of objects"); });
            return nullptr;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            ContentReader::Scope element(reader, i);
            NodeDef node;
            if (parser.ParseNode(value[i], node)) impl->roots.push_back(std::move(node));
        }
    } else {
        NodeDef node;
        // A template stands or falls with its single root, whereas a scene above merely leaves out
        // an object that cannot be used.
        usable = parser.ParseNode(value, node) && value.is_object();
        if (usable) impl->roots.push_back(std::move(node));
    }
    if (!usable) return nullptr;
    return std::unique_ptr<ObjectTree>(new ObjectTree(std::move(impl)));
}

namespace {

// Links a created object to its definition, so that the component pass can walk a flat list
// instead of the tree.
struct Built {
    const NodeDef* def;
    Handle<SceneObject> object;
};

// Creates the object, then its children, appending to `built` in pre-order: a parent comes before
// its descendants, and the first entry a root call adds is the root itself.
void CreateNode(const NodeDef& def, Scene& scene, SceneObject* parent, Transform* container, std::vector<Built>& built,
                std::unordered_map<std::string, Object*>& ids) {
    SceneObject& object = SceneObject::Create(def.name, &scene);
    if (parent) {
        // The root is inactive: nothing below it gets callbacks while it is assembled.
        object.transform().SetParent(&parent->transform(), false);
        object.SetActive(def.active);
    } else {
        // A root starts inactive whatever the file says; Build consults def.active at the end,
        // when the whole tree is ready.
        object.SetActive(false);
        // Before it has components, so the move notifies nobody.
        if (container) object.transform().SetParent(container, false);
    }
    object.SetTag(def.tag);
    object.SetLayer(def.layer);
    // Local values set after the parenting, so the authored pose is relative to the parent or
    // container.
    object.transform().SetLocalPosition(def.position);
    object.transform().SetLocalRotation(def.rotation);
    object.transform().SetLocalScale(def.scale);
    if (!def.id.empty()) ids[def.id] = &object;
    built.push_back(Built{&def, Handle<SceneObject>(object)});
    for (const NodeDef& child : def.children) CreateNode(child, scene, &object, nullptr, built, ids);
}

}  // namespace

// Returns one handle for each root, in file order, so an index here matches impl_->roots.
// `placement.container` applies to all roots, but the parent and the pose only to the first. A
// failure while assembling destroys the roots recorded so far, along with their children, and is
// rethrown.
std::vector<Handle<SceneObject>> ObjectTree::Build(Scene& scene, ContentLibrary& library, const Placement& placement,
                                                   bool activate, ContentCheck* sink) const {
    std::unordered_map<std::string, Object*> ids;
    std::vector<Built> built;
    std::vector<Handle<SceneObject>> roots;
    auto destroyAll = [&roots] {
        Engine* engine = Engine::Current();
        for (auto& root : roots) {
            if (root && engine) engine->DestroyImmediate(*root);
        }
    };
    try {
        for (const NodeDef& root : impl_->roots) {
            // The index CreateNode will give the root. If the first root has two children, they
            // fill entries 0 to 2 and the second root is found at 3.
            const std::size_t first = built.size();
            CreateNode(root, scene, nullptr, placement.container, built, ids);
            roots.push_back(built[first].object);
        }
        if (!roots.empty() && roots.front()) {
            Transform& t = roots.front()->transform();
            // The parent comes first and the pose second, so that changing the parent cannot shift
            // the requested world pose. Both happen before any component exists.
            if (placement.parent) t.SetParent(placement.parent, placement.worldPositionStays);
            if (placement.hasPose) t.SetPositionAndRotation(placement.position, placement.rotation);
        }

        struct Pending {
            Component* component;
            const ComponentDef* def;
        };
        // Attaching and reading are separate passes: the first puts the ids of all components into
        // `ids`, so in the second the first component's fields can already refer to the last one.
        std::vector<Pending> pending;
        for (const Built& b : built) {
            for (const ComponentDef& def : b.def->components) {
                std::unique_ptr<Component> component = def.type->CreateComponent();
                if (!component) continue;
                // Switched off before it is attached, so the behaviour is already disabled when
                // its object is first activated.
                if (!def.enabled) {
                    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviour->SetEnabled(false);
                }
                Component& attached = *b.object->AddComponent(std::move(component));  // inactive: no callback ran
                if (!def.id.empty()) ids[def.id] = &attached;
                pending.push_back(Pending{&attached, &def});
            }
        }

        ContentReader reader(impl_->file, &library);
        reader.SetSink(sink);
        // The ids belong to this build alone, so each copy of a template refers to its own
        // objects. The reader holds a pointer to the local map and must not be kept beyond this
        // call.
        reader.SetLocalIds(&ids);
        for (const Pending& p : pending) {
            // Without fields the component keeps the values CreateComponent gave it.
            if (!p.def->fields) continue;
            reader.ResetPath(p.def->path + ".fields");
            // ReadFields takes an untyped pointer, so it needs the address of the concrete type,
            // which can differ from that of the Component base.
            void* self = p.def->type->Cast(*p.component);
            p.def->type->ReadFields(self, JsonView::FromNative(p.def->fields), reader);
        }
    } catch (...) {
        destroyAll();
        throw;
    }

    if (activate) {
        // A scene's roots come alive together, so each created callback sees the whole scene.
        std::vector<SceneObject*> toActivate;
        for (std::size_t i = 0; i < roots.size(); ++i) {
            // Roots the file marks inactive are left out and stay inactive. Their handles are
            // still returned, so a caller can activate them later.
            if (roots[i] && impl_->roots[i].active) toActivate.push_back(roots[i].Get());
        }
        if (Engine* engine = Engine::Current()) engine->ActivateTogether(toActivate);
    }
    // Callbacks run by the activation may have destroyed a root, so its handle can be empty here;
    // callers test it before use, as Template::Build does.
    return roots;
}

}  // namespace platform
