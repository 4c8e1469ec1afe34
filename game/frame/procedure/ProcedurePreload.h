/*
 * Declares the loading stage that ProcedureSplash switches to once its scene is up. Requests go
 * out by name through the private load methods, and the answers come back as events, with a
 * success and a failure handler for each kind. Since an answer is separate from the call that
 * asked for it, progress is held in members rather than in locals: a flag per string key, two
 * state flags and two counters.
 */
#pragma once

#include "game/frame/procedure/ProcedureBase.h"

#include <array>
#include <map>
#include <string>

namespace framework
{
// A forward declaration is enough here because the handlers take the type by reference only; code
// that reads an event needs its full header.
class GameEventArgs;
}

namespace Pavondel2
{

// Loads the configuration, every data table and the first sprite atlases, counting the loading progress;
// then checks the tables as a whole, and goes on only when they hold no fault.
class ProcedurePreload : public ProcedureBase
{
public:
    // The size is written out, so keep it equal to the number of names: with fewer names than 36
    // the last entries would be null pointers, and with more the code would not compile. The
    // strings are used as names, so their spelling matters, "Recuit" included.
    static constexpr std::array<const char*, 36> DataTableNames = {"Entity",
                                                                   "Music",
                                                                   "Scene",
                                                                   "Sound",
                                                                   "UIForm",
                                                                   "Build",
                                                                   "Arena",
                                                                   "Reception",
                                                                   "Recuit",
                                                                   "UpgradeUI",
                                                                   "Param",
                                                                   "Role",
                                                                   "Income",
                                                                   "Chapter",
                                                                   "AdventureEntity",
                                                                   "Map",
                                                                   "Attribute",
                                                                   "Improve",
                                                                   "Decorate",
                                                                   "Library",
                                                                   "Task",
                                                                   "Tutor",
                                                                   "Battle",
                                                                   "Logic",
                                                                   "AdventureMap",
                                                                   "AdventureMapInfo",
                                                                   "Book",
                                                                   "BattleChap",
                                                                   "Dialog",
                                                                   "Robber",
                                                                   "RobberLayout",
                                                                   "RobberSkill",
                                                                   "Story",
                                                                   "MainStory",
                                                                   "Sculpture",
                                                                   "SculptureUpgrade"};

protected:
    // ProcedureSplash stores the splash scene's name on the same owner before it changes state, so
    // that name is already set on entry from there.
    void OnEnter(ProcedureOwner& procedureOwner) override;
    void OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& procedureOwner, bool isShutdown) override;

private:
    void PreloadResources();
    void LoadConfig(const std::string& configName);
    // Passing an entry of DataTableNames builds a temporary string that lives only until the call
    // returns, so anything that outlasts the call needs its own copy.
    void LoadDataTable(const std::string& dataTableName);
    void LoadSpriteAtlas(const std::string& atlasName);
    void FireProgressEvent();

    // The handlers receive the base type; a static_cast to the concrete event is valid only if the
    // handler is subscribed under that event's id.
    void OnLoadConfigSuccess(const framework::GameEventArgs& e);
    void OnLoadConfigFailure(const framework::GameEventArgs& e);
    void OnLoadDataTableSuccess(const framework::GameEventArgs& e);
    void OnLoadDataTableFailure(const framework::GameEventArgs& e);
    void OnLoadDictionarySuccess(const framework::GameEventArgs& e);
    void OnLoadDictionaryFailure(const framework::GameEventArgs& e);

    // Reading a missing key with operator[] inserts it as false, which would add an entry that was
    // never requested.
    std::map<std::string, bool> m_LoadedFlag;
    // These initialisers run at construction, not on each entry, so values from an earlier run
    // stay until they are assigned again.
    bool m_DataChecked = false;
    bool m_DataBroken = false;
    int m_Current = 0;
    int m_Total = 0;
};

} // namespace Pavondel2
