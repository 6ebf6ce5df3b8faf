// Scene file reading: the text into a document (checked and built by SceneValidate.cpp and
// SceneBuild.cpp), the loaded scene, and the scene library.
#include "platform/sceneio/SceneLoader.h"

#include "platform/core/NumberText.h"
#include "platform/sceneio/SceneDocument.h"

// Turns JSON text into a checked LoadedScene, or into the field values of one component, and finds
// scene files by name. Text is parsed into a SceneDocument, an optional callback may change it,
// and then the header, the objects and the templates are checked. Problems gather in the document,
// one line each as source, object path, field and reason, with "(scene)" for an empty path, and
// are copied to the caller on refusal. A scene is handed out only without errors, and building it
// is a separate later step. SceneLibrary wraps this path in a function that logs what was refused.
void SceneDocument::error(const std::string& path, const std::string& field, const std::string& what) {
    std::string line = where + ": " + (path.empty() ? std::string("(scene)") : path);
    if (!field.empty()) line += ": " + field;
    errors.push_back(line + ": " + what);
}

// A syntax error leaves `root` alone, while numbers out of range are reported one by one, and both
// make the result false.
bool SceneDocument::parse(const std::string& text) {
    OrderedJsonReadResult r = readOrderedJsonText(text);
    if (!r.error.empty()) {
        errors.push_back(where + ": (file): is not valid JSON: " + r.error);
        return false;
    }
    // The root has to be in place first, because outOfRange looks up object names and component
    // kinds in it.
    root = std::move(r.value);
    for (const auto& tokens : r.outOfRange) outOfRange(tokens);
    return r.ok();
}

// Turns a token path into the wording of the other scene errors. For objects, [2], children, [0],
// components, [1], speed, with objects named A and B and a component of kind Mover, the path
// becomes A/B and the field starts with Mover, followed by the location of speed.
void SceneDocument::outOfRange(const std::vector<std::string>& tokens) {
    // "[3]" is an index where the value is an array (a key may be written "[3]" too).
    const auto indexOf = [](const std::string& t) -> std::optional<size_t> {
        size_t i = 0;
        // At least three characters are needed, so "[]" is not an index.
        if (t.size() < 3 || t.front() != '[' || t.back() != ']') return std::nullopt;
        if (!parseWhole(std::string_view(t).substr(1, t.size() - 2), i)) return std::nullopt;
        return i;
    };
    const char* what = "is a number beyond the range of numbers";
    std::string path;
    // `at` is the first token not yet accounted for by `path`; what is left from there on is
    // printed as the field.
    size_t at = 0;
    // Read through a const reference, so a lookup cannot add a missing key to the document. A
    // const lookup needs the key to exist, hence the contains() tests before each one.
    const Json& top = root;
    if (tokens.size() >= 2 && (tokens[0] == "objects" || tokens[0] == "templates") && top.contains(tokens[0])) {
        const Json* list = &top[tokens[0]];
        const Json* o = nullptr;
        at = 1;
        // Each pass consumes one index and, if another level follows, the "children" token after
        // it. An index that does not fit the list ends the walk with the path found so far.
        while (at < tokens.size()) {
            const auto i = indexOf(tokens[at]);
            if (!i || !list->is_array() || *i >= list->size()) break;
            o = &(*list)[*i];
            const std::string nm = o->is_object() && o->contains("name") && (*o)["name"].is_string() ? (*o)["name"].get<std::string>() : "";
            // An object without a usable name is shown by its index token, such as [2].
            path += (path.empty() ? "" : "/") + (nm.empty() ? tokens[at] : nm);
            ++at;
            if (at + 1 < tokens.size() && tokens[at] == "children" && o->is_object() && o->contains("children")) {
                list = &(*o)["children"];
                ++at;
            } else {
                break;
            }
        }
        if (o && o->is_object() && at + 1 < tokens.size() && tokens[at] == "components" && o->contains("components")) {
            const auto k = indexOf(tokens[at + 1]);
            const Json& cs = (*o)["components"];
            // The document has not been validated at this point, so every level is checked for its
            // type before it is read.
            if (k && cs.is_array() && *k < cs.size() && cs[*k].is_object() && cs[*k].contains("kind") && cs[*k]["kind"].is_string()) {
                std::string field = cs[*k]["kind"].get<std::string>();
                if (at + 2 < tokens.size()) field += "." + jsonLocation(tokens, at + 2);
                error(path, field, what);
                return;
            }
        }
    }
    // Reached when the number is not inside a component with a known kind text, for example in an
    // object's own property or at the top of the scene.
    error(path, jsonLocation(tokens, at), what);
}

// ---- LoadedScene -------------------------------------------------------------------------

LoadedScene::LoadedScene() : doc_(std::make_unique<SceneDocument>()) {}
// Defined here, where SceneDocument is a complete type, as the unique_ptr needs that to delete it.
LoadedScene::~LoadedScene() = default;
// A move passes on the pointer, so references into the document stay valid. The scene moved from
// has no document left, and its accessors must not be called.
LoadedScene::LoadedScene(LoadedScene&&) noexcept = default;
LoadedScene& LoadedScene::operator=(LoadedScene&&) noexcept = default;
const std::string& LoadedScene::name() const { return doc_->name; }
int LoadedScene::buildIndex() const { return doc_->buildIndex; }
void LoadedScene::build(Engine& engine) const { doc_->build(engine); }
const std::vector<std::string>& LoadedScene::warnings() const { return doc_->warnings; }
SceneDocument& LoadedScene::document() { return *doc_; }

// Only parses; nothing about the scene's contents is checked yet. The errors are copied out on
// failure because the document holding them is destroyed on return.
std::optional<LoadedScene> SceneLoader::parsed(const std::string& text, const std::string& where, std::vector<std::string>& errors) {
    LoadedScene scene;
    SceneDocument& d = *scene.doc_;
    d.where = where;
    if (d.parse(text)) return scene;
    errors.insert(errors.end(), d.errors.begin(), d.errors.end());
    return std::nullopt;
}

std::optional<LoadedScene> SceneLoader::readText(const std::string& text, const std::string& where, std::vector<std::string>& errors) {
    return readText(text, where, errors, {});
}

// `prepare` runs between parsing and checking, so what it removes or changes in the document is
// never seen by the checks in its old form.
std::optional<LoadedScene> SceneLoader::readText(const std::string& text, const std::string& where, std::vector<std::string>& errors,
                                                 const std::function<void(SceneDocument&)>& prepare) {
    std::optional<LoadedScene> scene = parsed(text, where, errors);
    if (!scene) return std::nullopt;
    return readParsed(std::move(*scene), errors, prepare);
}

// An empty result has two meanings, told apart by `valuesRead`: true means the text was component
// values and `values` holds them, false means that something was refused and `errors` says why.
std::optional<LoadedScene> SceneLoader::readSceneOrValues(const std::string& text, const std::string& where, const ComponentTypeBase& type,
                                                          Component& values, bool& valuesRead, std::vector<std::string>& errors) {
    valuesRead = false;
    std::optional<LoadedScene> scene = parsed(text, where, errors);
    if (!scene) return std::nullopt;
    SceneDocument& d = scene->document();
    // The top-level "objects" key alone decides. {"objects": []} is read as a scene, and {"speed":
    // 3} as fields of `type`.
    if (d.root.is_object() && d.root.contains("objects")) return readParsed(std::move(*scene), errors, {});
    valuesRead = readValues(d, type, values, errors);
    return std::nullopt;
}

// Takes the scene by value and gives it back only if no check failed, so a refused document is
// dropped here.
std::optional<LoadedScene> SceneLoader::readParsed(LoadedScene scene, std::vector<std::string>& errors,
                                                   const std::function<void(SceneDocument&)>& prepare) {
    SceneDocument& d = *scene.doc_;
    const std::string& where = d.where;
    if (!d.root.is_object()) {
        errors.push_back(where + ": (file): a scene file is a JSON object with \"objects\"");
        return std::nullopt;
    }
    if (prepare) prepare(d);
    // What else the file says is only read in a layout this game knows.
    if (d.root.contains("format")) {
        // Unsigned values are compared as unsigned: 18446744073709551615 read as long long would
        // be -1 and be called no version, whereas it should be reported as too new. A missing
        // "format" is accepted.
        const Json& f = d.root["format"];
        if (!f.is_number_integer())
            d.error("", "format", "must be a whole number, the version of the scene file's layout, not " + typeName(f));
        else if (f.is_number_unsigned() ? f.get<unsigned long long>() == 0 : f.get<long long>() < 1)
            d.error("", "format", "is " + f.dump() + ", which is no version (versions count from 1)");
        else if (!isInt(f) || f.get<int>() > SceneFormatVersion)
            d.error("", "format",
                    "is version " + f.dump() + ", newer than this game reads (up to " + std::to_string(SceneFormatVersion) + ")");
        // Stops here so that a file in a foreign layout gets this one error and not a list of
        // complaints about keys it may rightly have.
        if (!d.errors.empty()) {
            errors.insert(errors.end(), d.errors.begin(), d.errors.end());
            return std::nullopt;
        }
    }
    // From here on errors are collected without stopping, so one load reports them together.
    // "comment" is allowed but not read in this function.
    for (auto it = d.root.begin(); it != d.root.end(); ++it)
        if (it.key() != "format" && it.key() != "scene" && it.key() != "buildIndex" && it.key() != "objects" && it.key() != "templates" &&
            it.key() != "comment" && it.key() != "materials" && it.key() != "physics")
            d.error("", it.key(), "is not a property of a scene");
    if (d.root.contains("scene")) {
        if (d.root["scene"].is_string())
            d.name = d.root["scene"].get<std::string>();
        else
            d.error("", "scene", "must be a string");
    }
    // Accepts 0 to 999. The range is tested as long long before the value is narrowed to int.
    if (d.root.contains("buildIndex")) {
        if (d.root["buildIndex"].is_number_integer() && d.root["buildIndex"].get<long long>() >= 0 &&
            d.root["buildIndex"].get<long long>() < 1000)
            d.buildIndex = d.root["buildIndex"].get<int>();
        else
            d.error("", "buildIndex", "must be a whole number from 0");
    }
    if (d.root.contains("materials")) d.validateMaterials(d.root["materials"]);
    if (d.root.contains("physics")) d.validatePhysics(d.root["physics"]);
    if (!d.root.contains("objects"))
        d.error("", "objects", "is required but missing");
    else
        d.collect(d.root["objects"], "", false, "objects");
    if (d.root.contains("templates")) d.collect(d.root["templates"], "", true, "templates");
    // Runs after both collect calls, so each object is validated with the scene's objects and
    // templates already gathered.
    for (const ObjectInfo& info : d.objects) d.validateObject(info);
    d.checkParentLoops();
    d.samples.clear();
    if (!d.errors.empty()) {
        errors.insert(errors.end(), d.errors.begin(), d.errors.end());
        return std::nullopt;
    }
    return scene;
}

bool SceneLoader::readComponentValues(const std::string& text, const std::string& where, const ComponentTypeBase& type, Component& into,
                                      std::vector<std::string>& errors) {
    SceneDocument d;
    d.where = where;
    if (!d.parse(text)) {
        errors.insert(errors.end(), d.errors.begin(), d.errors.end());
        return false;
    }
    return readValues(d, type, into, errors);
}

// Works in two passes. All fields are validated before the first is assigned, so a bad field
// leaves `into` unchanged; fields that the text does not mention keep the values they had.
bool SceneLoader::readValues(SceneDocument& d, const ComponentTypeBase& type, Component& into, std::vector<std::string>& errors) {
    const std::string& where = d.where;
    if (!d.root.is_object()) {
        errors.push_back(where + ": (file): must be a JSON object of " + type.kind() + " fields");
        return false;
    }
    // The whole text plays the part of one object, so the same field validation as for scenes can
    // be used, with "(file)" as its path.
    ObjectInfo info;
    info.json = &d.root;
    info.path = "(file)";
    for (auto it = d.root.begin(); it != d.root.end(); ++it) {
        const FieldDesc* f = type.findField(it.key());
        const std::string at = type.kind() + "." + it.key();
        if (!f)
            d.error(info.path, at, "is not a field of " + type.kind());
        else if (f->kind == FieldKind::Object || f->kind == FieldKind::Component || f->kind == FieldKind::Binding ||
                 f->kind == FieldKind::Material)
            d.error(info.path, at, "refers to scene objects or materials, which only a scene file can hold");
        else
            d.validateField(info, *f, it.value(), at);
    }
    if (d.errors.empty()) {
        for (auto it = d.root.begin(); it != d.root.end(); ++it) {
            // The pointer can be dereferenced without a test, since an unknown key was an error in
            // the first pass and this one then does not run.
            const FieldDesc& f = *type.findField(it.key());
            d.assign(f, f.access(into), it.value(), {}, {});
        }
        std::vector<FieldProblem> problems;
        // This check looks at the component as a whole, so it has to follow the assignments. When
        // it finds a problem the result is false but `into` already holds the new values.
        type.runCheck(into, problems);
        for (const FieldProblem& p : problems) d.error(info.path, type.kind() + (p.field.empty() ? "" : "." + p.field), p.what);
    }
    errors.insert(errors.end(), d.errors.begin(), d.errors.end());
    return d.errors.empty();
}

std::optional<LoadedScene> SceneLoader::readFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": (file): cannot be opened");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto scene = readText(text.str(), file.string(), errors);
    // A scene that names itself keeps that name; otherwise level1.json is called level1.
    if (scene && scene->doc_->name.empty()) scene->doc_->name = file.stem().string();
    return scene;
}

// ---- SceneLibrary --------------------------------------------------------------------------

bool SceneLibrary::validName(const std::string& name) {
    // With no dots or separators allowed, the name plus ".json" is always an entry directly inside
    // a library folder.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

std::optional<std::filesystem::path> SceneLibrary::pathOf(const std::string& name) const {
    if (!validName(name)) return std::nullopt;
    // Folders are tried in order and the first that holds the file wins, so an earlier folder
    // overrides a later one.
    for (const auto& folder : folders_) {
        // With the error code overload, a folder that is missing or unreadable counts as not
        // having the file instead of throwing.
        std::error_code ec;
        const auto p = folder / (name + ".json");
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

SceneBuilder SceneLibrary::builder() const {
    // The returned function keeps its own copy of the library, so it may outlive this object.
    const SceneLibrary library = *this;
    return [library](const std::string& name) -> std::optional<PreparedScene> {
        // pathOf refuses such names too; testing here first lets the log tell a malformed name
        // from a missing file.
        if (!validName(name)) {
            logError("scene name \"" + name + "\" is not a plain name (letters, digits, '-' and '_'); nothing was loaded");
            return std::nullopt;
        }
        const auto path = library.pathOf(name);
        if (!path) {
            logError("scene \"" + name + "\" was not found; nothing was loaded");
            return std::nullopt;
        }
        std::vector<std::string> errors;
        auto scene = SceneLoader::readFile(*path, errors);
        if (!scene) {
            logError("scene \"" + name + "\" was refused:");
            for (const std::string& e : errors) logError("  " + e);
            return std::nullopt;
        }
        for (const std::string& w : scene->warnings()) logWarning(w);
        // LoadedScene can only be moved, while a lambda kept in a std::function must be copyable,
        // so the scene is held through a shared pointer. It lives as long as the build step does,
        // and nothing is built until that step is called with an engine.
        auto shared = std::make_shared<LoadedScene>(std::move(*scene));
        return PreparedScene{shared->buildIndex(), [shared](Engine& e) { shared->build(e); }};
    };
}
