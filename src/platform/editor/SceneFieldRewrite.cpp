// Scene field regeneration on nlohmann-json (ordered, so the file keeps its key order).
#include "platform/editor/SceneFieldRewrite.h"

#include "platform/core/Compat.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/sceneio/SceneDocument.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/store/ProgressStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

using OrderedJson = nlohmann::ordered_json;

namespace {

// The shortest text that reads back as the same float, as a double: 0.1f is written 0.1,
// not 0.10000000149011612.
double shortestDouble(float f) {
    char buf[32];
    // toChars without a precision gives the fewest digits that still name this float, and reading
    // those digits back as a double gives the nearest double to the short decimal. Widening the
    // float directly would carry its binary rounding into the file.
    const auto r = compat::toChars(buf, buf + sizeof buf, f);
    double d = f;  // an infinity or not-a-number stays as it is
    parseWhole(std::string_view(buf, size_t(r.ptr - buf)), d);
    return d;
}

// `p` has to point at the C++ type that `f.kind` stands for, since the casts check nothing.
// `f.isArray` is not looked at here: arrayToJson passes the descriptor of a whole list together
// with the address of one element.
OrderedJson valueToJson(const FieldDesc& f, const void* p) {
    switch (f.kind) {
        case FieldKind::Int:
            return *static_cast<const int*>(p);
        case FieldKind::Float:
            return shortestDouble(*static_cast<const float*>(p));
        case FieldKind::Bool:
            return *static_cast<const bool*>(p);
        case FieldKind::String:
            return *static_cast<const std::string*>(p);
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(p);
            return OrderedJson::array({shortestDouble(v.x), shortestDouble(v.y), shortestDouble(v.z)});
        }
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(p);
            return OrderedJson::array({shortestDouble(c.r), shortestDouble(c.g), shortestDouble(c.b), shortestDouble(c.a)});
        }
        default:
            return nullptr;  // references, curves and bindings are not regenerated
    }
}

// The caller picks T to match `f.kind`; a wrong T would reinterpret the vector's memory. An empty
// vector gives [] and not null.
template <class T>
OrderedJson arrayToJson(const FieldDesc& f, const void* p) {
    OrderedJson out = OrderedJson::array();
    for (const T& x : *static_cast<const std::vector<T>*>(p)) out.push_back(valueToJson(f, &x));
    return out;
}

// Records are handled before `isArray` is asked, because they are reached through recordCount and
// recordAt and come out as a list of objects. Each sub-field goes through this function again, so
// a record may hold lists or further records.
OrderedJson fieldToJson(const FieldDesc& f, void* p) {
    if (f.kind == FieldKind::Record) {
        OrderedJson out = OrderedJson::array();
        const size_t n = f.recordCount(p);
        for (size_t i = 0; i < n; ++i) {
            void* record = f.recordAt(p, i);
            OrderedJson r = OrderedJson::object();
            // A sub-field is found from its record's address through accessRecord, while a
            // top-level field is found from the component through access. The keys come out in the
            // order of recordFields.
            for (const FieldDesc& sub : f.recordFields) r[sub.name] = fieldToJson(sub, sub.accessRecord(record));
            out.push_back(std::move(r));
        }
        return out;
    }
    if (!f.isArray) return valueToJson(f, p);
    switch (f.kind) {
        case FieldKind::Int:
            return arrayToJson<int>(f, p);
        case FieldKind::Float:
            return arrayToJson<float>(f, p);
        // std::vector<bool> packs its elements into bits, so there is no address of a bool to hand
        // to valueToJson, and arrayToJson cannot serve here.
        case FieldKind::Bool: {
            OrderedJson out = OrderedJson::array();
            for (bool b : *static_cast<const std::vector<bool>*>(p)) out.push_back(b);
            return out;
        }
        case FieldKind::String:
            return arrayToJson<std::string>(f, p);
        case FieldKind::Vec3:
            return arrayToJson<Vec3>(f, p);
        case FieldKind::Color:
            return arrayToJson<Color>(f, p);
        default:
            return nullptr;
    }
}

struct Site {
    std::string objectId;
    size_t componentIndex = 0;
    // Borrowed, not owned: it holds only while the document lives and the arrays around the
    // component are not resized. Replacing the component's own value leaves the pointer good.
    OrderedJson* component = nullptr;  // in the document that is written back
    std::vector<std::string> keys;     // the component's keys in the file's order
};

// Walks depth first, an object's own components before its children. The index kept counts all
// entries of the components array, not just those of `kind`: for kinds A, B, A a search for A
// gives 0 and 2. Entries of an unexpected shape are passed over.
void collectSites(OrderedJson& list, const std::string& kind, std::vector<Site>& out) {
    if (!list.is_array()) return;
    for (OrderedJson& o : list) {
        if (!o.is_object()) continue;
        if (o.contains("components") && o["components"].is_array() && o.contains("id") && o["id"].is_string()) {
            OrderedJson& cs = o["components"];
            for (size_t i = 0; i < cs.size(); ++i)
                if (cs[i].is_object() && cs[i].value("kind", std::string()) == kind)
                    out.push_back({o["id"].get<std::string>(), i, &cs[i], {}});
        }
        if (o.contains("children")) collectSites(o["children"], kind, out);
    }
}

// The one layout of scene files, as the generators write them: two spaces a level, one entry
// a line, except that an array of numbers (a vector, a colour, a list of prices) stays on one
// line. Numbers and strings are written as the library writes them.
void appendSceneText(const OrderedJson& v, size_t depth, std::string& out) {
    const auto indent = [&out](size_t d) { out.append(2 * d, ' '); };
    if (v.is_object() && !v.empty()) {
        out += "{\n";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            indent(depth + 1);
            // The key is wrapped as a JSON string so that dump adds the quotes and escapes
            // whatever the key contains.
            out += OrderedJson(it.key()).dump() + ": ";
            appendSceneText(it.value(), depth + 1, out);
        }
        out += "\n";
        indent(depth);
        out += "}";
    } else if (v.is_array() && !v.empty()) {
        // all_of is true for an empty array, but those never get here: the branch asks for a
        // non-empty one. One element that is no number puts the whole array on separate lines, so
        // a list of vectors has one vector a line.
        const bool numbers = std::all_of(v.begin(), v.end(), [](const OrderedJson& x) { return x.is_number(); });
        out += numbers ? "[" : "[\n";
        bool first = true;
        for (const OrderedJson& x : v) {
            if (!first) out += numbers ? ", " : ",\n";
            first = false;
            if (numbers) {
                out += x.dump();
            } else {
                indent(depth + 1);
                appendSceneText(x, depth + 1, out);
            }
        }
        if (!numbers) {
            out += "\n";
            indent(depth);
        }
        out += "]";
    } else {
        // Plain values end up here, and so do empty objects and arrays, which stay {} and []
        // instead of opening over two lines.
        out += v.dump();
    }
}

std::string sceneText(const OrderedJson& doc) {
    std::string out;
    appendSceneText(doc, 0, out);
    return out + "\n";
}

bool writeAtomically(const std::filesystem::path& file, const std::string& text, std::vector<std::string>& errors) {
    std::filesystem::path tmp = file;
    // The temporary file lies in the same directory, so the rename does not have to cross file
    // systems, where it could not replace the target in one step.
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename below; Windows refuses to rename a
        // file that is still open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Text may still sit in the stream's buffer, so a full disk might not show until it is
        // flushed. Testing the stream before this would miss such a failure.
        out.flush();
        if (!out) {
            errors.push_back(tmp.string() + ": (file): cannot be written; " + file.string() + " was left as it was");
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        errors.push_back(file.string() + ": (file): cannot be replaced (" + ec.message() + "); it was left as it was");
        // This call overwrites `ec`, so the message has to be built from it first.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Binary mode hands over the bytes as they are, with no translation of line ends. An empty file
// gives an empty text and still counts as read.
bool readFileText(const std::filesystem::path& file, std::string& text, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": (file): cannot be opened");
        return false;
    }
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    return true;
}

// Reads a scene file as JSON keeping its key order; false, with the reason, when it cannot be
// opened or is not JSON that a scene may be (a syntax error, too deep, a number out of range).
bool readSceneDocument(const std::filesystem::path& file, OrderedJson& doc, std::vector<std::string>& errors) {
    std::string text;
    if (!readFileText(file, text, errors)) return false;
    OrderedJsonReadResult r = readOrderedJsonText(text);
    if (!r.ok()) {
        errors.push_back(
            file.string() + ": (file): is not valid JSON, so it was left as it was: " +
            (r.error.empty() ? "it holds a number beyond the range of numbers at " + jsonLocation(r.outOfRange.front()) : r.error));
        return false;
    }
    doc = std::move(r.value);
    return true;
}

// Objects come before templates, and regenerateSceneField visits the components in this same
// order.
void collectSceneSites(OrderedJson& doc, const std::string& kind, std::vector<Site>& out) {
    if (!doc.is_object()) return;
    if (doc.contains("objects")) collectSites(doc["objects"], kind, out);
    if (doc.contains("templates")) collectSites(doc["templates"], kind, out);
}

// The component with `value` in place of its field: where the file had it, or last.
OrderedJson withField(OrderedJson& component, const std::vector<std::string>& keys, const std::string& field, OrderedJson value) {
    // An ordered object appends new keys at its end, so putting an erased field straight back
    // would move it last. Rebuilding from the recorded keys avoids that: with keys kind, points,
    // speed and field points, the new value lands between the other two. The old values are moved
    // out, so the caller must replace `component` with the result.
    OrderedJson out = OrderedJson::object();
    bool placed = false;
    for (const std::string& k : keys) {
        if (k == field) {
            out[k] = std::move(value);
            placed = true;
        } else if (component.contains(k)) {
            out[k] = std::move(component[k]);
        }
    }
    if (!placed) out[field] = std::move(value);
    return out;
}

}  // namespace

int regenerateSceneField(const std::filesystem::path& file, const std::string& kind, const std::string& field,
                         const std::function<bool(Component&, std::vector<std::string>& problems)>& regenerate,
                         std::vector<std::string>& errors) {
    const std::string where = file.string();
    const ComponentTypeBase* type = ComponentRegistry::global().find(kind);
    const FieldDesc* desc = type ? type->findField(field) : nullptr;
    if (!desc) {
        errors.push_back(kind + "." + field + ": is no field of a known component kind");
        return -1;
    }
    std::string text;
    if (!readFileText(file, text, errors)) return -1;
    // The file is parsed once: the loader reads it, and the stored values, which are what is
    // being regenerated, are left out before it checks anything, so stale ones cannot refuse
    // the scene.
    std::vector<Site> sites;
    auto scene = SceneLoader::readText(text, where, errors, [&](SceneDocument& d) {
        // The pointers gathered here are written through after the build, and the text is then
        // made from scene->document(), so they must still point into that document.
        collectSceneSites(d.root, kind, sites);
        for (Site& s : sites) {
            // The keys have to be recorded before the erase on the next line, or withField could
            // no longer tell where the field stood.
            for (auto it = s.component->begin(); it != s.component->end(); ++it) s.keys.push_back(it.key());
            s.component->erase(field);
        }
    });
    if (!scene) return -1;
    const auto store = ProgressStore::inMemory();
    Engine engine(*store);
    engine.beginBuilding();
    scene->build(engine);
    engine.finishBuilding();

    const auto objects = engine.allObjects();
    bool ok = true;
    for (Site& s : sites) {
        SceneObject* o = nullptr;
        for (SceneObject* candidate : objects)
            if (candidate->id() == s.objectId) o = candidate;
        // The file's index is used on the live object, which relies on components being built in
        // the order the file lists them. The bounds test turns a shorter list into a reported
        // problem.
        Component* c = o && s.componentIndex < o->components().size() ? o->components()[s.componentIndex].get() : nullptr;
        if (!c) {
            errors.push_back(where + ": " + s.objectId + ": " + kind + ": was not built");
            ok = false;
            continue;
        }
        std::vector<std::string> problems;
        if (!regenerate(*c, problems)) {
            for (const std::string& p : problems) errors.push_back(where + ": " + o->path() + ": " + p);
            ok = false;
            continue;
        }
        *s.component = withField(*s.component, s.keys, field, fieldToJson(*desc, desc->access(*c)));
    }
    // Failures are gathered over all sites before giving up, so one run reports them together.
    // With no site at all the file is still written in the standard layout and the answer is 0.
    if (!ok) return -1;
    if (!writeAtomically(file, sceneText(scene->document().root), errors)) return -1;
    return int(sites.size());
}

namespace {

bool isValueKind(FieldKind k) {
    return k == FieldKind::Int || k == FieldKind::Float || k == FieldKind::Bool || k == FieldKind::String || k == FieldKind::Vec3 ||
           k == FieldKind::Color || k == FieldKind::Record;
}

// The new value in the form the file already has: numbers that did not change keep their text,
// and a whole number where the file wrote one without a point is written without one again.
OrderedJson keepForm(const OrderedJson& old, OrderedJson fresh) {
    // Elements are paired by position only when the lengths agree; after an insertion or removal
    // the fresh list is taken whole.
    if (old.is_array() && fresh.is_array() && old.size() == fresh.size()) {
        for (size_t i = 0; i < old.size(); ++i) fresh[i] = keepForm(old[i], std::move(fresh[i]));
    } else if (old.is_object() && fresh.is_object()) {
        // The fresh object decides which keys there are and their order; the old one only lends
        // the form of the values they share.
        for (auto it = fresh.begin(); it != fresh.end(); ++it)
            if (old.contains(it.key())) it.value() = keepForm(old[it.key()], std::move(it.value()));
    } else if (old.is_number() && fresh.is_number()) {
        const double v = fresh.get<double>();
        // A float field holding 3 arrives as 3.0; if the file says 3, the old node is returned and
        // the text does not change.
        if (old.get<double>() == v) return old;
        // With 3 in the file, 4.0 becomes 4 while 4.5 stays 4.5; with 3.0 in the file, 4.0 keeps
        // its point. The bound lies just under 2^53, where doubles still hold each whole number
        // exactly, and it also keeps infinity away from the cast.
        if (old.is_number_integer() && std::trunc(v) == v && std::fabs(v) < 9.0e15) return OrderedJson(int64_t(v));
    }
    return fresh;
}

}  // namespace

// An empty answer cannot be mistaken for an empty text field, which dumps as a pair of quotes.
std::string sceneFieldJson(const FieldDesc& field, Component& component) {
    if (!isValueKind(field.kind)) return {};
    return fieldToJson(field, field.access(component)).dump();
}

bool writeSceneFields(const std::filesystem::path& file, const std::vector<SceneFieldEdit>& edits, std::vector<std::string>& errors) {
    const std::string where = file.string();
    OrderedJson doc;
    if (!readSceneDocument(file, doc, errors)) return false;
    bool ok = true;
    for (const SceneFieldEdit& e : edits) {
        // A null component leaves `type` null, which leads to the report below, with "?" for the
        // kind, instead of a crash.
        const ComponentTypeBase* type = e.component ? e.component->type() : nullptr;
        const FieldDesc* desc = type ? type->findField(e.field) : nullptr;
        const std::string what = where + ": " + e.objectId + ": " + (type ? type->kind() : std::string("?")) + "." + e.field;
        if (!desc || !isValueKind(desc->kind)) {
            errors.push_back(what + ": is not a value field, so it cannot be written");
            ok = false;
            continue;
        }
        std::vector<Site> sites;
        // Id, index and kind must all agree: if the file has another kind at that index, the edit
        // finds no target and is reported.
        collectSceneSites(doc, type->kind(), sites);
        OrderedJson* target = nullptr;
        for (Site& s : sites)
            if (s.objectId == e.objectId && s.componentIndex == e.componentIndex) target = s.component;
        if (!target) {
            errors.push_back(what + ": the file holds no such component on that object");
            ok = false;
            continue;
        }
        // Edits change only the document in memory, in order, so a later edit of the same field
        // wins. A field the file left out is added as the component's last key.
        OrderedJson value = fieldToJson(*desc, desc->access(*e.component));
        (*target)[e.field] = target->contains(e.field) ? keepForm((*target)[e.field], std::move(value)) : std::move(value);
    }
    if (!ok) return false;
    const std::string out = sceneText(doc);
    std::vector<std::string> refused;
    // The loader reads the exact text about to be written, so a live value it would not accept
    // stops the save here. Its problems go to a separate list first so that each can be marked
    // before it joins `errors`.
    if (!SceneLoader::readText(out, where, refused)) {
        for (const std::string& r : refused) errors.push_back(r + " (the file was left as it was)");
        return false;
    }
    return writeAtomically(file, out, errors);
}
