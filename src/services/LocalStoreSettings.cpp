/*
 * Turns the "store" object of the settings text into a catalogue, all or nothing. Parse starts
 * from the default products, matches each key to one of them and hands that product to
 * ReadProduct, which overwrites the fields present through Word, Number and Text. These helpers
 * refuse a bad value by throwing Bad with its key path. Parse catches that, along with what the
 * JSON library throws, and answers fresh defaults with the reason in `error`.
 */
#include "services/LocalStoreSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/SettingsFile.h"

namespace MyGame {

namespace {
using nlohmann::json;

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Maps a word to its choice by exact, case-sensitive match. A value that is not a string falls
// through to the same error as an unknown word, so "kind": 3 reports "store.pack_gold_1.kind = 3
// is not one of consumable, non-consumable".
template <class Choice>
Choice Word(const json& value, const std::string& path,
            std::initializer_list<std::pair<std::string_view, Choice>> words) {
    if (value.is_string())
        for (const auto& [word, choice] : words)
            if (value.get<std::string>() == word) return choice;
    std::string allowed;
    for (const auto& [word, choice] : words) allowed += (allowed.empty() ? "" : ", ") + std::string(word);
    throw Bad(path + " = " + value.dump() + " is not one of " + allowed);
}

double Number(const json& value, const std::string& path, double low, double high) {
    if (!value.is_number()) throw Bad(path + " is not a number");
    const double v = value.get<double>();
    // Both bounds are allowed: with 0 to 600, the values 0 and 600 pass and 600.5 is refused.
    if (!(v >= low && v <= high))
        throw Bad(path + " = " + value.dump() + " is outside " + std::to_string(low) + " to " +
                  std::to_string(high));
    return v;
}

std::string Text(const json& value, const std::string& path) {
    if (!value.is_string() || value.get<std::string>().empty()) throw Bad(path + " is not a text");
    return value.get<std::string>();
}

// Fields absent from the object keep what `p` already holds, which is how a product overrides its
// price alone. A throw midway leaves `p` half changed, so the caller must discard it.
void ReadProduct(const json& object, const std::string& path, LocalStoreSettings::Product& p) {
    using S = LocalStoreSettings;
    if (!object.is_object()) throw Bad(path + " is not an object");
    for (const auto& [key, value] : object.items()) {
        const std::string at = path + "." + key;
        if (key == "productId")
            p.productId = Text(value, at);
        else if (key == "price")
            p.price = Text(value, at);
        else if (key == "kind")
            p.kind = Word<S::Kind>(
                value, at, {{"consumable", S::Kind::Consumable}, {"non-consumable", S::Kind::NonConsumable}});
        else if (key == "outcome")
            p.outcome = Word<S::Outcome>(value, at,
                                         {{"buy", S::Outcome::Buy},
                                          {"cancel", S::Outcome::Cancel},
                                          {"fail", S::Outcome::Fail},
                                          {"pending", S::Outcome::Pending}});
        else if (key == "seconds")
            p.seconds = static_cast<float>(Number(value, at, 0, 600));
        else if (key == "pendingSeconds")
            p.pendingSeconds = Number(value, at, 0, 30 * 24 * 3600.0);
        else if (key == "settles")
            p.settlesBought = Word<bool>(value, at, {{"buy", true}, {"fail", false}});
        else
            throw Bad(at + " is not a setting of a product");
    }
}
}  // namespace

const LocalStoreSettings::Product* LocalStoreSettings::Of(ItemID pack) const {
    for (const Product& p : products)
        if (p.pack == pack) return &p;
    return nullptr;
}

LocalStoreSettings::Product* LocalStoreSettings::Of(ItemID pack) {
    // Dropping const is sound here because this overload runs on a non-const object; the search
    // itself stays in one place.
    return const_cast<Product*>(static_cast<const LocalStoreSettings&>(*this).Of(pack));
}

LocalStoreSettings LocalStoreSettings::Parse(std::string_view text, std::string_view source,
                                             std::string* error) {
    LocalStoreSettings s;
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw Bad("the file is not an object");
        if (const auto store = root.find("store"); store != root.end()) {
            if (!store->is_object()) throw Bad("store is not an object");
            for (const auto& [key, value] : store->items()) {
                Product* product = nullptr;
                for (Product& p : s.products)
                    if (ToString(p.pack) == key) product = &p;
                // Keys can change the default products but cannot add one, so a misspelt pack is
                // an error.
                if (!product) throw Bad("store." + key + " is not a pack the store sells");
                ReadProduct(value, "store." + key, *product);
            }
        }
    } catch (const std::exception& e) {
        if (error) *error = std::string(source) + ": " + e.what() + "; the store uses its defaults";
        // A new object rather than `s`, which may already carry changes from keys read before the
        // bad one.
        return LocalStoreSettings();
    }
    if (error) error->clear();
    return s;
}

LocalStoreSettings LocalStoreSettings::Read(const std::filesystem::path& file, std::string* error) {
    return ReadSettingsFile<LocalStoreSettings>(file, error, "; the store uses its defaults");
}

}  // namespace MyGame
