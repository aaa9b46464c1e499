/*
 * Keeps the titles of documents under live recording in ten numbered slots of the store's options
 * section, and turns a stored title back into a file path. Register and Unregister match titles
 * without regard to case. The titles are read back in slot order at start-up.
 */
#include "shell/LiveDocuments.h"

#include "base/Text.h"

namespace vantor {

namespace {

constexpr std::string_view kSection = "Options";

std::string slotName(int slot) { return format("Live%d", slot); }

std::string slotTitle(const Store& store, int slot) {
    return store.getString(kSection, slotName(slot), "");
}

}  // namespace

bool RegisterLiveDocument(Store& store, std::string_view title) {
    int firstEmpty = 0;
    // All ten slots are checked before anything is written, so a title already held in a later
    // slot is not written a second time into an earlier empty one.
    for (int slot = 1; slot <= kLiveSlots; ++slot) {
        const std::string held = slotTitle(store, slot);
        if (equalsIgnoreCase(held, title)) return true;
        if (held.empty() && firstEmpty == 0) firstEmpty = slot;
    }
    if (firstEmpty == 0) return false;
    store.writeString(kSection, slotName(firstEmpty), title);
    return true;
}

bool UnregisterLiveDocument(Store& store, std::string_view title) {
    for (int slot = 1; slot <= kLiveSlots; ++slot) {
        if (equalsIgnoreCase(slotTitle(store, slot), title)) {
            store.writeString(kSection, slotName(slot), "");
            return true;
        }
    }
    return false;
}

void ClearLiveDocuments(Store& store) {
    for (int slot = 1; slot <= kLiveSlots; ++slot) store.writeString(kSection, slotName(slot), "");
}

std::vector<std::string> LiveDocumentTitles(const Store& store) {
    std::vector<std::string> titles;
    for (int slot = 1; slot <= kLiveSlots; ++slot) {
        std::string title = slotTitle(store, slot);
        if (title.size() > 1) titles.push_back(std::move(title));
    }
    return titles;
}

std::string LiveDocumentPath(std::string_view title, std::string_view dataDirectory) {
    std::string_view name = title;
    const auto dot = name.find('.');
    // For example, "Site7.dat" in "/data" gives "/data/Site7.vtd", while "a.b" keeps its dot (at
    // index 1) and gives "a.b.vtd".
    if (dot != std::string_view::npos && dot >= 2) name = name.substr(0, dot);
    std::string path(dataDirectory);
    // An empty data directory leaves the name relative rather than at the root.
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    path += ".vtd";
    return path;
}

}  // namespace vantor
