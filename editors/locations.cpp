// The locations screen: the cities and the buildings of the project, and
// the distances in hours from the selected city to every city and from the
// selected building to every building of its city. Everything is edited on
// copies of the two maps; OK makes them the project's and clears the
// references of rooms, programs, tutors and groups to what was deleted.
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "editors/vocabularyscreens.h"
#include "forms/listutil.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

// Passed to every name prompt of this screen as the limit, for adding and for renaming alike.
constexpr int kNameLen = 60;
// Columns count from 1, as the table's own do, so these values go to the cell calls without an
// offset. The id column ties a row to its record when a distance is edited.
enum Column { NAME = 1, HOURS = 2, ID = 3 };

// The city and building shown last; the screen reopens on them.
int gSelectedCity = 0;
// Both are also the live selection while the screen is open: addBuilding and the two distance
// handlers read them, not the list's index. They therefore have to be up to date before a table is
// filled.
int gSelectedBuilding = 0;

// Gives 0 for an empty map. The session seeds its id counters from this.
template <class T>
int largestId(const Map<T>& map)
{
    int m = 0;
    for (const T* e : map) m = std::max(m, e->id);
    return m;
}

// Used by apply to compare the project's maps with the edited copies. Only ids are compared, so a
// renamed record counts as kept.
template <class T>
std::set<int> idsOf(const Map<T>& map)
{
    std::set<int> ids;
    for (const T* e : map) ids.insert(e->id);
    return ids;
}

// The hours typed into a distance cell ("1.5" or "1,5"); 0 for no number.
double hoursOf(std::string text)
{
    // Both separators end up as a point before the conversion, so "1,5" and "1.5" each give 1.5.
    for (char& c : text)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double h = std::strtod(text.c_str(), &end);
    // strtod leaves `end` at the start when it reads no number, so "abc" or an empty cell gives 0.
    // Text after a number is ignored ("2 h" gives 2), and "inf" or "nan", which strtod does
    // accept, also becomes 0.
    return end == text.c_str() || !std::isfinite(h) ? 0.0 : h;
}

// Distances are kept as whole half hours and turned into hours only for display: 3 is shown as
// "1.5", 4 as "2.0".
std::string hoursText(int halfHours)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", halfHours * 0.5);
    return b;
}

// One side of the screen: a list of records, three buttons and the table
// of distances from the selected record.
struct Side {
    // The first five fields are control names on the panel. They let the city and building halves
    // share fillDistances and storeDistance.
    const char* list;
    const char* add;
    const char* remove;
    const char* rename;
    const char* table;
    const char* errorText;  // log line of a distance edit that cannot be stored
};
// The log line must keep exactly three %d in this order, for storeDistance passes the selected id,
// the row and the column.
constexpr Side kCities{"CITIES", "ADD_CITY", "REMOVE_CITY", "RENAME_CITY", "CITY_DIST",
                       "Error updating city distance map! [city id=%d, row = %d, column = %d]"};
constexpr Side kBuildings{"BUILDINGS", "ADD_BUILDING", "REMOVE_BUILDING", "RENAME_BUILDING", "BUILDING_DIST",
                          "Error updating building distance map! [building id=%d, row = %d, column = %d]"};

// Selection flows downwards: choosing a city refills its distance table, then the building list,
// then the building table. Each change to a map is followed by a refill of the list and a new
// selection, because the distance tables are built from the list items and not from the maps.
class LocationsSession : public EditorSession {
public:
    explicit LocationsSession(int panel)
    {
        attach(panel, EDITOR_EDIT);
        CopyMap(&cities_, P().cityMap);
        CopyMap(&buildings_, P().buildingMap);
        // The counters start from the project's largest ids. A new record must not take the id of
        // one deleted on this opening, since apply finds deletions by comparing ids and would miss
        // that one.
        cityIds_ = IdCounter(largestId(P().cityMap));
        buildingIds_ = IdCounter(largestId(P().buildingMap));
        for (const Side& s : {kCities, kBuildings}) {
            ui::setDimmed(panel, s.remove, true);
            ui::setDimmed(panel, s.rename, true);
            ui::setBackColor(panel, s.list, settings().colors.BkGrColor);
            ui::setBackColor(panel, s.table, settings().colors.BkGrColor);
        }
        fillCityList();
        // The remembered id may belong to a record that is gone by now; pickItem then falls back
        // to the first city. The call also fills the building half of the screen.
        selectCity(gSelectedCity);
    }

    // ---- the lists

    void fillCityList()
    {
        ui::clearItems(panel(), kCities.list);
        for (const City* c : cities_) xlcInsertListItem(panel(), kCities.list, c->name, c->id);
        const bool none = cities_.count() == 0;
        ui::setDimmed(panel(), kCities.remove, none);
        ui::setDimmed(panel(), kCities.rename, none);
    }

    // Only the buildings of one city are listed, so the buttons depend on the list's count and not
    // on buildings_. Adding needs some city to exist, even if that city has no building yet.
    void fillBuildingList(int cityId)
    {
        ui::clearItems(panel(), kBuildings.list);
        for (const Building* b : buildings_)
            if (b->city_id == cityId) xlcInsertListItem(panel(), kBuildings.list, b->name, b->id);
        const bool none = ui::itemCount(panel(), kBuildings.list) == 0;
        ui::setDimmed(panel(), kBuildings.remove, none);
        ui::setDimmed(panel(), kBuildings.rename, none);
        ui::setDimmed(panel(), kBuildings.add, cities_.count() == 0);
    }

    // pickItem may settle on another id than the one asked for, so gSelectedCity takes its result
    // before the distances are worked out from it. With no city left the table is emptied, and the
    // building half is refreshed all the same.
    void selectCity(int id)
    {
        if (ui::itemCount(panel(), kCities.list) > 0) {
            gSelectedCity = pickItem(kCities.list, id);
            fillDistances(kCities, [&](int other) {
                return distanceOf(GetCityById(&cities_, gSelectedCity), GetCityById(&cities_, other));
            });
        } else {
            ui::deleteRows(panel(), kCities.table, 1, -1);
        }
        fillBuildingList(gSelectedCity);
        // The building remembered from another city is not in the new list, so the first building
        // of this city is taken instead.
        selectBuilding(gSelectedBuilding);
    }

    // Needs the list already filled for the current city. When that list is empty
    // gSelectedBuilding keeps its old value and only the table is cleared.
    void selectBuilding(int id)
    {
        if (ui::itemCount(panel(), kBuildings.list) > 0) {
            gSelectedBuilding = pickItem(kBuildings.list, id);
            fillDistances(kBuildings, [&](int other) {
                return distanceOf(GetBuildingById(&buildings_, gSelectedBuilding), GetBuildingById(&buildings_, other));
            });
        } else {
            ui::deleteRows(panel(), kBuildings.table, 1, -1);
        }
    }

    void cityChosen() { selectCity(currentValue(kCities.list)); }
    void buildingChosen() { selectBuilding(currentValue(kBuildings.list)); }

    // ---- adding, renaming, deleting

    void addCity()
    {
        std::string name;
        if (!editorPopups().prompt(PROMPT_TITLE, ELO_ADD_CITY, name, kNameLen)) return;
        const int id = cityIds_.next();
        AddElement(&cities_, id, NewCity(id, name));
        // The list has to contain the new item before selectCity looks for its id; otherwise the
        // first city would be picked.
        fillCityList();
        selectCity(id);
    }

    void addBuilding()
    {
        // The new building is tied to gSelectedCity, so without such a city there is nothing to
        // attach it to and no name is asked.
        if (!GetCityById(&cities_, gSelectedCity)) return;
        std::string name;
        if (!editorPopups().prompt(PROMPT_TITLE, ELO_ADD_BUILDING, name, kNameLen)) return;
        const int id = buildingIds_.next();
        AddElement(&buildings_, id, NewBuilding(id, gSelectedCity, name));
        fillBuildingList(gSelectedCity);
        selectBuilding(id);
    }

    void renameCity()
    {
        City* c = GetCityById(&cities_, currentValue(kCities.list));
        // askName writes straight into the record of the working copy. The list is then rebuilt,
        // because its labels were taken from the old name.
        if (!c || !askName(c->name)) return;
        fillCityList();
        selectCity(c->id);
    }

    void renameBuilding()
    {
        Building* b = GetBuildingById(&buildings_, currentValue(kBuildings.list));
        if (!b || !askName(b->name)) return;
        fillBuildingList(gSelectedCity);
        selectBuilding(b->id);
    }

    void deleteCity()
    {
        City* c = GetCityById(&cities_, currentValue(kCities.list));
        if (!c) return;
        // The neighbour is read while the deleted city is still listed. With items 4, 7, 9 and 7
        // current the next selection is 9; with 9 current it is 7; with a single item it is 0.
        gSelectedCity = neighbourValue(kCities.list);
        DeleteCity(&cities_, &buildings_, c);  // its buildings and every distance to them go too
        fillCityList();
        selectCity(gSelectedCity);
    }

    void deleteBuilding()
    {
        Building* b = GetBuildingById(&buildings_, currentValue(kBuildings.list));
        if (!b) return;
        // Taken before the deletion for the same reason as in deleteCity: the position in the list
        // is what tells the neighbour.
        gSelectedBuilding = neighbourValue(kBuildings.list);
        DeleteBuilding(&buildings_, b);
        fillBuildingList(gSelectedCity);
        selectBuilding(gSelectedBuilding);
    }

    // ---- distances

    void cityDistanceEdited(int row, int column)
    {
        City* c = GetCityById(&cities_, gSelectedCity);
        storeDistance(kCities, c ? &c->distances : nullptr, gSelectedCity, row, column);
    }

    void buildingDistanceEdited(int row, int column)
    {
        Building* b = GetBuildingById(&buildings_, gSelectedBuilding);
        storeDistance(kBuildings, b ? &b->distances : nullptr, gSelectedBuilding, row, column);
    }

    // ---- OK

    bool apply() override
    {
        Project& p = P();
        // These sets must be built before the maps are moved below, because the moves take the
        // contents out of the session's copies. A record both added and deleted on this opening is
        // in neither the project's map nor the copy, so it needs no clearing.
        const std::set<int> keptCities = idsOf(cities_), keptBuildings = idsOf(buildings_);
        std::set<int> goneCities, goneBuildings;  // deleted on this opening, with their buildings
        for (int id : idsOf(p.cityMap))
            if (!keptCities.count(id)) goneCities.insert(id);
        for (int id : idsOf(p.buildingMap))
            if (!keptBuildings.count(id)) goneBuildings.insert(id);
        p.cityMap = std::move(cities_);
        p.buildingMap = std::move(buildings_);
        for (Room& r : p.roomArray) {
            // A room loses its building along with its city, but a deleted building alone leaves
            // the room's city as it was.
            if (goneCities.count(r.city_id)) r.city_id = r.building_id = 0;
            if (goneBuildings.count(r.building_id)) r.building_id = 0;
        }
        for (Program& pr : p.programArray)
            if (goneCities.count(pr.city_id)) pr.city_id = 0;
        for (Tutor& t : p.tutorArray)
            if (goneCities.count(t.city_id)) t.city_id = 0;
        for (Group* g : p.groupMap)
            if (goneCities.count(g->city_id)) g->city_id = 0;
        return true;
    }

    std::string helpKey() const override { return "Locations"; }

private:
    template <class T>
    static int distanceOf(const T* from, const T* to)
    {
        // A missing record at either end counts as distance 0, so the table can be filled without
        // checks by the caller.
        return from && to ? MapGetIntById(&from->distances, to->id) : 0;
    }

    int currentValue(const char* list) const
    {
        const int i = ui::getIndex(panel(), list);
        // The range check turns an empty list or a missing selection into 0, the value the callers
        // look up and then give up on when no record is found.
        return i >= 0 && i < ui::itemCount(panel(), list) ? ui::itemValue(panel(), list, i) : 0;
    }

    // The item after the current one, else the one before, else 0.
    int neighbourValue(const char* list) const
    {
        const int n = ui::itemCount(panel(), list), i = ui::getIndex(panel(), list);
        if (n <= 0 || i < 0) return 0;
        if (i + 1 < n) return ui::itemValue(panel(), list, i + 1);
        return i > 0 ? ui::itemValue(panel(), list, i - 1) : 0;
    }

    // Makes the item of `id` current (the first item when absent); its value.
    int pickItem(const char* list, int id)
    {
        int i = ui::indexOfValue(panel(), list, id);
        if (i < 0) i = 0;
        ui::setIndex(panel(), list, i);
        return ui::itemValue(panel(), list, i);
    }

    // One row per item of the side's list: name, distance in hours, id.
    template <class F>
    void fillDistances(const Side& side, F halfHoursTo)
    {
        const int n = ui::itemCount(panel(), side.list);
        // Updates are held back while the rows are replaced, and must be switched on again at the
        // end of this method.
        ui::suspendTableUpdates(panel(), side.table, true);
        ui::deleteRows(panel(), side.table, 1, -1);
        ui::insertRows(panel(), side.table, -1, n);
        for (int i = 0; i < n; ++i) {
            const int id = ui::itemValue(panel(), side.list, i);
            // List items count from 0 and table rows from 1, hence i + 1.
            ui::setCellText(panel(), side.table, i + 1, NAME, ui::itemLabel(panel(), side.list, i));
            ui::setCellText(panel(), side.table, i + 1, HOURS, hoursText(halfHoursTo(id)));
            ui::setCellInt(panel(), side.table, i + 1, ID, id);
        }
        // Name and id stay locked: storeDistance reads the id cell back to learn which record the
        // distance leads to, so an edited id would store it under the wrong key.
        ui::setCellEditable(panel(), side.table, -1, NAME, false);
        ui::setCellEditable(panel(), side.table, -1, ID, false);
        ui::suspendTableUpdates(panel(), side.table, false);
    }

    // A distance cell edited: rounded to the nearest half hour (no less
    // than 0), shown again and stored in the selected record's own map.
    void storeDistance(const Side& side, IntMap* distances, int selected, int row, int column)
    {
        if (!distances || row <= 0 || column <= 0) {
            qmzLog(LOG_MAJOR, side.errorText, selected, row, column);
            return;
        }
        const double h = std::max(0.0, hoursOf(ui::cellText(panel(), side.table, row, HOURS)));
        const int other = ui::cellInt(panel(), side.table, row, ID);
        // Adding 0.5 before the cast rounds to the nearest half hour: 1.3 gives 3.1, so 3, shown
        // as "1.5"; 1.2 gives 2.9, so 2, shown as "1.0". The limit of 1e9 keeps a huge entry
        // within the range of int.
        const int n = static_cast<int>(std::min(h * 2 + 0.5, 1e9));
        ui::setCellText(panel(), side.table, row, HOURS, hoursText(n));
        // Only the map of the selected record is written; the entry in the opposite direction is
        // left as it is.
        UpdateIntMap(distances, other, n);
    }

    // `name` is touched only after the prompt is accepted, so a cancelled rename leaves the record
    // unchanged.
    bool askName(std::string& name)
    {
        std::string answer;
        if (!editorPopups().prompt(PROMPT_TITLE, fmtMsg(ELO_RENAME, name), answer, kNameLen)) return false;
        name = answer;
        return true;
    }

    Map<City> cities_;
    Map<Building> buildings_;
    IdCounter cityIds_, buildingIds_;
};

}  // namespace

// Returns 1 after OK, 0 when the screen ends otherwise and -1 when the panel cannot be loaded.
int EditLocations()
{
    const int panel = loadScreenPanel("locations.ui");
    if (panel < 0) return -1;
    LocationsSession session(panel);
    return runScreen(session) == 1 ? 1 : 0;
}

void RegisterLocationsCallbacks()
{
    using S = LocationsSession;
    // Builds a table callback around one of the two edit methods. Events other than a commit are
    // passed over, and so is a commit on a panel without a session.
    auto cell = [](void (S::*edited)(int, int)) {
        return [edited](int panel, int, int event, void*, int row, int column) {
            if (event != ui::EV_COMMIT) return 0;
            if (S* s = screenSession<S>(panel)) (s->*edited)(row, column);
            return 0;
        };
    };
    registerScreenCallbacks({
        {"LocationScreenCallback", panelKeys()},
        {"CityListCallback", onCommit<S>([](S& s, int) { s.cityChosen(); })},
        {"BuildingListCallback", onCommit<S>([](S& s, int) { s.buildingChosen(); })},
        {"AddCityCallback", onCommit<S>([](S& s, int) { s.addCity(); })},
        {"DeleteCityCallback", onCommit<S>([](S& s, int) { s.deleteCity(); })},
        {"RenameCityCallback", onCommit<S>([](S& s, int) { s.renameCity(); })},
        {"AddBuildingCallback", onCommit<S>([](S& s, int) { s.addBuilding(); })},
        {"DeleteBuildingCallback", onCommit<S>([](S& s, int) { s.deleteBuilding(); })},
        {"RenameBuildingCallback", onCommit<S>([](S& s, int) { s.renameBuilding(); })},
        {"CityDistanceCallback", cell(&S::cityDistanceEdited)},
        {"BuildingDistanceCallback", cell(&S::buildingDistanceEdited)},
        {"ConfirmLocationsCallback", confirmButton()},
        {"CancelLocationsCallback", cancelButton()},
    });
    // The room screen's button opens it too.
    ui::registerCallback("EditLocationsCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) EditLocations();
        return 0;
    });
    ui::registerMenuCallback("MenuEditLocationsCallback", [](int, int, void*, int) { EditLocations(); });
}
