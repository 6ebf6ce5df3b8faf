// The texts a player reads, in the language they read: Brazilian Portuguese is the source, and a
// catalogue in gettext's .po form (assets/lang/en.po) gives each its English. The game's state
// keeps the Portuguese; the interface looks a text up only as it draws it.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Catalogue {
public:
    // Portuguese shows the source as it stands; the pseudo-locale ("xx-pseudo") makes every
    // text 40% longer, to find the places a translation would not fit.
    enum class Language { Portuguese, English, Pseudo };

    static Catalogue& global();

    // Reads a .po file's entries (msgid, msgstr, with continued lines and \n \" \\ \t escapes).
    // A file that cannot be read or a malformed line: false, with the file and line in `error`;
    // the entries read before stay.
    bool load(const std::filesystem::path& file, std::string& error);
    bool loadText(const std::string& text, const std::string& where, std::string& error);
    void clear() { entries_.clear(); }

    void setLanguage(Language l) { language_ = l; }
    Language language() const { return language_; }

    // The text as the current language shows it. A text is looked up whole; then with its numbers
    // taken out ("Comprar (500)" as "Comprar ({})"), which go back in the translation (with the
    // English separators: "1,2 km" reads "1.2 km"); then by an entry whose "{}"s stand for texts
    // the catalogue knows or that need none ("{} anda" for "Espaço anda"); then line by line, each part of a
    // "A / B" list, and a heading before ": " with the name after it. A text the catalogue lacks shows in Portuguese.
    std::string shown(const std::string& source) const;
    // The English, when the catalogue has it by any of those ways, else nothing. A text with no
    // words ("-50", "<", "GPS", "RT") needs no entry and is itself.
    std::optional<std::string> english(const std::string& source) const;
    // Whether a text needs an entry: a small or accented letter once its numbers are taken out.
    static bool needsEntry(const std::string& source);

    // "pt", "en", "xx-pseudo" and the system's forms ("en_GB.UTF-8", "pt_BR", "C"); nothing for
    // one the game has no catalogue of.
    static std::optional<Language> parse(const std::string& name);
    // The language the system asks for: the first of LANGUAGE's list the game knows, else
    // LC_ALL, LC_MESSAGES, LANG; Portuguese when none says one it knows.
    static Language fromEnvironment();
    // The player's choice in settings.json when there is one, else the system's.
    static Language chosen();
    static const char* code(Language l);
    // The language's own name, as the pause menu lists it ("Português", "English").
    static const char* name(Language l);

private:
    std::optional<std::string> find(const std::string& source, int depth) const;
    // An entry whose "{}"s stand for any texts the catalogue knows (a key's name, a place's).
    std::optional<std::string> wildcard(const std::string& source, int depth) const;
    std::map<std::string, std::string> entries_;
    Language language_ = Language::Portuguese;
};
