// The inspector's model: reads and changes fields through the component registry, checks
// changes with the scene loader, and saves them with the scene field rewrite.
#include "platform/editor/InspectorModel.h"

#include "platform/core/Binding.h"
#include "platform/core/Compat.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/editor/SceneFieldRewrite.h"
#include "platform/sceneio/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <memory>

namespace {

// Gives the inspector a view of the scene and a checked way to change it. tree and components copy
// the current state into plain lists, objects parent first with their depth. Field text is scene
// JSON for editable kinds and a description for the others. A change is tried on a scratch
// component, then made on the live one and noted in changes_. That list is what pending reports,
// prune trims and save turns into edits of the scene file, and entries hold a component handle and
// a field name, not a value.
void addNodes(const SceneObject& o, int depth, std::vector<InspectorNode>& out) {
    if (o.isDestroyed()) return;
    out.push_back({o.ref(), o.name(), o.path(), depth, o.activeSelf(), o.activeInHierarchy(), o.isTemplate(), !o.children().empty()});
    for (const ObjectRef& c : o.children())
        if (const SceneObject* child = c.get()) addNodes(*child, depth + 1, out);
}

std::string objectText(const ObjectRef& r) {
    const SceneObject* o = r.get();
    return o ? o->path() : "(none)";
}

std::string componentText(const ComponentRef& r) {
    const Component* c = r.get();
    return c ? c->object().path() + " (" + c->kindName() + ")" : "(none)";
}

// Always with a decimal point, whatever separator the game shows money with.
std::string pointText(float f) {
    char buf[32];
    const auto r = compat::toChars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

std::string argText(const OpArg& a) {
    if (std::holds_alternative<int>(a)) return std::to_string(std::get<int>(a));
    if (std::holds_alternative<float>(a)) return pointText(std::get<float>(a));
    // Dumped as JSON, so the string 3 shows in quotes and cannot be mistaken for the number 3.
    if (std::holds_alternative<std::string>(a)) return nlohmann::json(std::get<std::string>(a)).dump();
    if (std::holds_alternative<ObjectRef>(a)) return objectText(std::get<ObjectRef>(a));
    return "";
}

// p must point to a T, or to a vector of T when isArray is set. The cast is unchecked, so each
// caller has to name the type the field really stores.
template <class T, class F>
std::string listText(const void* p, bool isArray, F&& one) {
    if (!isArray) return one(*static_cast<const T*>(p));
    std::string out = "[";
    // The opening bracket alone has size 1, so a comma is added only once something follows it.
    for (const T& x : *static_cast<const std::vector<T>*>(p)) out += (out.size() > 1 ? ", " : "") + one(x);
    return out + "]";
}

// What references, curves and bindings read as: what they name, never an editable value.
std::string shownText(const FieldDesc& f, Component& c) {
    const void* p = f.access(c);
    switch (f.kind) {
        case FieldKind::Object:
            return listText<ObjectRef>(p, f.isArray, objectText);
        case FieldKind::Component: {
            // getRefs gives a list even for a lone field, so its first entry is taken, and an
            // empty list reads as "(none)".
            const std::vector<ComponentRef> refs = f.getRefs(p);
            if (!f.isArray) return componentText(refs.empty() ? ComponentRef{} : refs.front());
            std::string out = "[";
            for (const ComponentRef& r : refs) out += (out.size() > 1 ? ", " : "") + componentText(r);
            return out + "]";
        }
        case FieldKind::Curve: {
            const Curve& curve = *static_cast<const Curve*>(p);
            // A curve with one key at 0.5 with value 1.5 reads "1 key (0.5, 1.5)".
            std::string out = std::to_string(curve.keys().size()) + (curve.keys().size() == 1 ? " key" : " keys");
            for (const CurveKey& k : curve.keys()) out += " (" + pointText(k.time) + ", " + pointText(k.value) + ")";
            return out;
        }
        case FieldKind::Binding: {
            std::string out;
            // The field is read as a list of bindings without looking at isArray; entries are
            // parted by semicolons.
            for (const Binding& b : *static_cast<const std::vector<Binding>*>(p))
                out +=
                    (out.empty() ? "" : "; ") + objectText(b.target) + ": " + b.component + "." + b.operation + "(" + argText(b.arg) + ")";
            return out.empty() ? "(none)" : out;
        }
        case FieldKind::Material:
            return listText<std::shared_ptr<Material>>(p, f.isArray, [](const auto& m) { return m ? m->name() : std::string("(none)"); });
        case FieldKind::Texture:
            return listText<std::shared_ptr<const Texture>>(p, f.isArray,
                                                            [](const auto& t) { return t ? t->name() : std::string("(none)"); });
        default:
            return {};
    }
}

// The scene loader names a lone field's source "(file)"; here it is the object.
std::string tidy(std::string line) {
    // "a: (file): b" becomes "a: b". Only the first occurrence goes, and a line without it passes
    // unchanged.
    const std::string file = ": (file): ";
    if (const size_t at = line.find(file); at != std::string::npos) line.replace(at, file.size(), ": ");
    return line;
}

}  // namespace

std::vector<InspectorNode> InspectorModel::tree(const Engine& engine) {
    std::vector<InspectorNode> out;
    for (const SceneObject* root : engine.rootObjects()) addNodes(*root, 0, out);
    return out;
}

// Decides both which text fieldText gives and whether setFromJson accepts a value, so the two must
// agree for any kind added here. Such a kind also needs a widget in Inspector::drawField, or it
// shows as plain text.
bool InspectorModel::editable(FieldKind kind) {
    return kind == FieldKind::Int || kind == FieldKind::Float || kind == FieldKind::Bool || kind == FieldKind::String ||
           kind == FieldKind::Vec3 || kind == FieldKind::Color || kind == FieldKind::Record;
}

std::vector<InspectorComponent> InspectorModel::components(const SceneObject& object) {
    std::vector<InspectorComponent> out;
    for (const auto& c : object.components()) {
        // Destroyed components can still stand in the object's list.
        if (c->isDestroyed()) continue;
        InspectorComponent ic{c->engine().refOf(*c), c->kindName(), c->enabled(), {}};
        // A component without a registered type is listed with no fields. The optional from
        // fieldText is dereferenced unchecked, which relies on each name coming from the same
        // type's own list.
        if (const ComponentTypeBase* type = c->type())
            for (const FieldDesc& f : type->fields())
                ic.fields.push_back({f.name, f.kind, f.isArray, editable(f.kind), *fieldText(*c, f.name)});
        out.push_back(std::move(ic));
    }
    return out;
}

std::optional<std::string> InspectorModel::fieldText(Component& component, std::string_view field) {
    const ComponentTypeBase* type = component.type();
    const FieldDesc* f = type ? type->findField(field) : nullptr;
    // An empty optional means there is no such field, as distinct from a field whose text is
    // empty.
    if (!f) return std::nullopt;
    if (!editable(f->kind)) return shownText(*f, component);
    // A lone string is given raw, without quotes or escapes, to match what setFromText takes. A
    // list of strings falls through to JSON.
    if (f->kind == FieldKind::String && !f->isArray) return *static_cast<const std::string*>(f->access(component));
    return sceneFieldJson(*f, component);
}

// Returns an empty string on success, otherwise the problems, one per line, which Inspector::apply
// splits again.
std::string InspectorModel::setFromJson(Component& component, std::string_view field, const std::string& json) {
    const std::string where = component.attached() ? component.object().path() : std::string("(no object)");
    const ComponentTypeBase* type = component.type();
    const FieldDesc* f = type ? type->findField(field) : nullptr;
    const std::string at = where + ": " + component.kindName() + "." + std::string(field);
    if (!f) return at + ": is not a field of " + component.kindName();
    if (!editable(f->kind))
        return at + ": is only shown here; references, curves, bindings, materials and textures are changed in the scene file";
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception&) {
        return at + ": \"" + json + "\" is not a value as a scene file writes it (3, 0.5, true, \"text\", [1, 2, 3])";
    }
    // The loader reads a component's values as an object, so a lone value is wrapped under its
    // field's name: 3 for speed becomes {"speed":3}.
    nlohmann::json values = nlohmann::json::object();
    values[f->name] = std::move(value);
    const std::string text = values.dump();

    // Checked on a copy first: the kind's own checks see the other fields' live values, and a
    // refused value leaves the live component as it was.
    const std::unique_ptr<Component> trial = type->create();
    // References are handed over unchanged, so the trial copy refers to the same objects and
    // components as the live one.
    copyFields(
        component, *trial, [](const ObjectRef& r) { return r; }, [](const ComponentRef& r) { return r; });
    std::vector<std::string> errors;
    if (!SceneLoader::readComponentValues(text, where, *type, *trial, errors)) {
        std::string out;
        for (const std::string& e : errors) out += (out.empty() ? "" : "\n") + tidy(e);
        return out;
    }
    errors.clear();
    // The same text now goes to the live component. The errors were cleared first so that front()
    // can only be from this read, and a failure here leaves the change unrecorded.
    if (!SceneLoader::readComponentValues(text, where, *type, component, errors)) return tidy(errors.empty() ? at : errors.front());
    remember(component, f->name);
    return {};
}

std::string InspectorModel::setFromText(Component& component, std::string_view field, const std::string& text) {
    const ComponentTypeBase* type = component.type();
    const FieldDesc* f = type ? type->findField(field) : nullptr;
    // Dumping adds the quotes and escapes: say "hi" becomes "say \"hi\"". Anything else, an
    // unknown field included, goes on as typed, and setFromJson words the refusal.
    if (f && f->kind == FieldKind::String && !f->isArray) return setFromJson(component, field, nlohmann::json(text).dump());
    return setFromJson(component, field, text);
}

void InspectorModel::remember(Component& component, std::string_view field) {
    // A component without an object has no place in a scene, so there is nothing to save later.
    if (!component.attached()) return;
    const ComponentRef ref = component.engine().refOf(component);
    // One entry per component and field, however often it changes, so dragging a number through
    // many values counts as one unsaved change.
    for (const Change& c : changes_)
        if (c.component == ref && c.field == field) return;
    // The scene name lets prune drop the entry after a scene change. The label is fixed here and
    // keeps the object's path as it was at the first change.
    changes_.push_back({ref, component.engine().sceneName(), std::string(field),
                        component.object().path() + ": " + component.kindName() + "." + std::string(field)});
}

std::vector<std::string> InspectorModel::pending() const {
    std::vector<std::string> out;
    for (const Change& c : changes_) out.push_back(c.label);
    return out;
}

void InspectorModel::prune(const Engine& engine) {
    std::erase_if(changes_, [&](const Change& c) {
        const Component* live = c.component.get();
        // The null test has to come first, as the handle of a component that has gone reads empty.
        return !live || live->isDestroyed() || c.scene != engine.sceneName();
    });
}

bool InspectorModel::save(const Engine& engine, const std::filesystem::path& file, std::vector<std::string>& messages) {
    // The loop below uses each component without a null test, which holds only because pruning has
    // just removed the entries that went.
    prune(engine);
    std::vector<SceneFieldEdit> edits;
    std::vector<Change> kept;
    for (const Change& c : changes_) {
        Component* live = c.component.get();
        const SceneObject& o = live->object();
        if (o.id().empty()) {
            messages.push_back(c.label + ": the object was made while playing and has no place in the scene file; not saved");
            kept.push_back(c);
            continue;
        }
        const auto& list = o.components();
        // The edit names the component by its position in the object's list, counted from 0, so
        // the third gives 2.
        const size_t index = size_t(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == live; }) - list.begin());
        edits.push_back({o.id(), index, live, c.field});
    }
    // Reached with no changes at all or only with ones that cannot be saved. The message is added
    // only if messages is empty, so the caller should clear it first, as Inspector::save does;
    // only the first case returns true.
    if (edits.empty()) {
        if (messages.empty()) messages.push_back("nothing to save");
        return kept.empty();
    }
    std::vector<std::string> errors;
    // A failed write returns before changes_ is touched, so every change stays pending and can be
    // saved again.
    if (!writeSceneFields(file, edits, errors)) {
        messages.insert(messages.end(), errors.begin(), errors.end());
        return false;
    }
    messages.push_back("saved " + std::to_string(edits.size()) + (edits.size() == 1 ? " field to " : " fields to ") + file.string());
    // Objects made while playing stay pending, yet the result is still true because the other
    // fields were written.
    changes_ = std::move(kept);
    return true;
}
