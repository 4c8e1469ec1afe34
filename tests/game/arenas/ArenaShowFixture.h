#pragma once

#include "engine/assets/BuiltinComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/ui/UGuiForm.h"
#include "support/TestSupport.h"
#include "tests/game/support/StartUpFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Pavondel2::clubtest
{

// Must run before a template is loaded, because templates name their components by text and the
// registry resolves those names.
inline void RegisterArenaTemplateComponents()
{
    engine::RegisterBuiltinComponents();
    RegisterEffectComponents();
    RegisterPeopleComponents();
    RegisterArenaComponents();
    RegisterTutorComponents();
    RegisterBusinessComponents();
}

// Forms that only stand open, for the scene to wait on: the build form and the arena upgrade form.
class StandInBuildForm : public UGuiForm
{
};

class StandInUpgradeForm : public UGuiForm
{
};

// The real start-up on the shipped assets, with stand-ins for the forms that buy arenas and upgrades.
class ArenaShowTest : public StartUpTest
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        RegisterArenaTemplateComponents();
        engine::ComponentRegistry::Register<StandInBuildForm>("StandInBuildForm");
        engine::ComponentRegistry::Register<StandInUpgradeForm>("StandInUpgradeForm");
        const fs::path game = m_Assets.Path() / "Assets/Game";
        fs::create_directories(game / "UI");
        for (const auto& entry : fs::directory_iterator(testsupport::SourceDir() / "Assets/Game"))
        {
            if (entry.path().filename() != "UI")
            {
                fs::create_directory_symlink(entry.path(), game / entry.path().filename());
            }
        }
        for (const auto& entry : fs::directory_iterator(testsupport::SourceDir() / "Assets/Game/UI"))
        {
            if (!fs::exists(game / "UI" / entry.path().filename()))
            {
                fs::create_symlink(entry.path(), game / "UI" / entry.path().filename());
            }
        }
        // The forms are written after the linking, so each takes the place of the shipped form's
        // link under the name the game opens.
        WriteStandInForm(game / "UI/BuildForm.json", "BuildForm", "StandInBuildForm");
        WriteStandInForm(game / "UI/ExerciseUpgradeForm.json", "ExerciseUpgradeForm", "StandInUpgradeForm");
    }

    // Replaces a shipped table by a copy whose rows edit() may change (given the row's cells); a row
    // for which it answers false is left out.
    void EditRows(const std::string& table, const std::function<bool(std::vector<std::string>&)>& edit)
    {
        namespace fs = std::filesystem;
        const fs::path source = testsupport::SourceDir() / "Assets/Game/DataTables";
        const fs::path tables = m_Assets.Path() / "Assets/Game/DataTables";
        // The first edit turns the linked table folder into a real one with a link per table.
        // Later edits find a directory here and leave tables already replaced alone.
        if (fs::is_symlink(tables))
        {
            fs::remove(tables);
            fs::create_directory(tables);
            for (const auto& entry : fs::directory_iterator(source))
            {
                fs::create_symlink(entry.path(), tables / entry.path().filename());
            }
        }
        const fs::path file = tables / (table + ".txt");
        // Removing the link first matters, since writing through it would overwrite the shipped
        // table. Rows are read from the shipped file, so a second edit of the same table starts
        // afresh and loses the first.
        fs::remove(file);
        std::ifstream in(source / (table + ".txt"));
        std::ofstream out(file);
        std::string line;
        while (std::getline(in, line))
        {
            // Every cell, the empty ones at the end of the line too.
            std::vector<std::string> cells(1);
            for (char ch : line)
            {
                if (ch == '\t')
                {
                    // A tab opens a new cell even when nothing follows it, so a line ending in a
                    // tab keeps its empty last cell when written back.
                    cells.emplace_back();
                }
                else
                {
                    cells.back() += ch;
                }
            }
            if (line.empty() || line[0] == '#')
            {
                // Blank and comment lines bypass edit(), which therefore sees data rows alone.
                out << line << '\n';
                continue;
            }
            if (!edit(cells))
            {
                continue;
            }
            for (size_t i = 0; i < cells.size(); ++i)
            {
                out << (i == 0 ? "" : "\t") << cells[i];
            }
            out << '\n';
        }
    }

    void EnterClub()
    {
        m_App = LaunchGame(m_Save.Path(), m_Assets.Path());
        // A failed ASSERT here leaves just this helper and not the test, so tests still check what
        // they fetch from the scene.
        ASSERT_TRUE(FramesUntil(MainProcedureReached));
        ASSERT_TRUE(FramesUntil([] { return Scene() != nullptr && Scene()->Configs() != nullptr; }));
    }

    static void WriteStandInForm(const std::filesystem::path& file, const std::string& name,
                                 const std::string& component)
    {
        // An output stream follows links, so the link has to go before the file is written.
        if (std::filesystem::is_symlink(file))
        {
            std::filesystem::remove(file);
        }
        // The stream is a temporary that closes at the end of the statement, so the form is
        // complete on disk when the function returns.
        std::ofstream(file) << R"({"name": ")" << name << R"(", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
            {"type": "Canvas", "fields": {}}, {"type": "CanvasGroup", "fields": {}},
            {"type": ")" << component
                            << R"(", "fields": {}}]})";
    }

    testsupport::TempFolder m_Assets;
};

} // namespace Pavondel2::clubtest
