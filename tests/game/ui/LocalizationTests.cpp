/*
 * Tests translation on live texts and checks the shipped language data. The fixture tests set a
 * term on a UI text or a scene text mesh, give it parameters or change the language, and compare
 * the resulting string. The LocalizationData tests need no application: they read the sprite
 * atlases, both dictionaries and the data tables from the source folder and look for gaps between
 * them. Two of them also count what they checked, because a run over nothing would pass unnoticed.
 */
#include "FormTestSupport.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/frame/LocalizationExtension.h"

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Pavondel2::formtest
{
namespace
{

class LocalizationTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        m_Text = m_App->GetWorld().CreateObject("Label")->AddComponent<engine::Text>();
        // One term with a placeholder for each setter used below, so a wrong name or a lost value
        // shows in the text.
        GameEntry::Localization->AddRawString("Test_Params", "{String}: {Int} / {Float} / {Decimal} {Free}");
    }

    engine::Text* m_Text = nullptr;
};

TEST_F(LocalizationTest, NumberParametersAreWrittenAsTheGameShowsThem)
{
    struct Case
    {
        double Value;
        const char* Float;
    };
    // "#,###.##": no forced digits, so 0 is empty and 0.5 loses its leading zero.
    const Case cases[] = {{0.0, ""},    {0.5, ".5"},         {0.456, ".46"},
                          {12.0, "12"}, {1234.5, "1,234.5"}, {1234567.891, "1,234,567.89"}};
    LocalizationExtension::SetTerm(*m_Text, "Test_Params");
    for (const Case& c : cases)
    {
        LocalizationExtension::SetParameterValueFloat(*m_Text, c.Value);
        const auto* params = m_Text->GetSceneObject()->GetComponent<LocalizationParams>();
        ASSERT_NE(params, nullptr);
        ASSERT_NE(params->GetParameterValue("Float"), nullptr);
        // Two decimals at most, rounded: 0.456 gives ".46" and 1234567.891 gives "1,234,567.89".
        EXPECT_EQ(*params->GetParameterValue("Float"), c.Float) << c.Value;
    }

    LocalizationExtension::SetParameterValueInt(*m_Text, -42);
    LocalizationExtension::SetParameterValueString(*m_Text, "馆主");
    // Replaces the last value of the loop, 1,234,567.89, which would otherwise still be shown.
    LocalizationExtension::SetParameterValueFloat(*m_Text, 2.5);
    // The format "0.0" forces one decimal, so 3.14159 becomes 3.1.
    LocalizationExtension::SetParameterValueDecimal(*m_Text, 3.14159, "0.0");
    LocalizationExtension::SetParameterValue(*m_Text, "Free", 7);
    // Each set translates again at once.
    EXPECT_EQ(m_Text->text(), "馆主: -42 / 2.5 / 3.1 7");
}

TEST_F(LocalizationTest, ANewTermReplacesTheOldOneAtOnceAndAMissingTermSaysSo)
{
    LocalizationExtension::SetTerm(*m_Text, "Tips_NoMoney");
    EXPECT_EQ(m_Text->text(), "金币不足");
    LocalizationExtension::SetTerm(*m_Text, "Lv_Max");
    EXPECT_EQ(m_Text->text(), "已满级");
    // A second SetTerm reuses the Localize component; two of them would both write to the same
    // text.
    EXPECT_EQ(m_Text->GetSceneObject()->GetComponents<Localize>().size(), 1u);
    LocalizationExtension::SetTerm(*m_Text, "No_Such_Term");
    // The missing key is shown behind "<NoKey>", so a gap is visible on screen.
    EXPECT_EQ(m_Text->text(), "<NoKey>No_Such_Term");
}

TEST_F(LocalizationTest, ALanguageChangeTranslatesAgainUnlessTheTextLeftLocalisation)
{
    engine::Text* other = m_App->GetWorld().CreateObject("Plain")->AddComponent<engine::Text>();
    LocalizationExtension::SetTerm(*m_Text, "Setting_Music");
    LocalizationExtension::SetTerm(*other, "Lv_Max");
    LocalizationExtension::EnableLocalize(*other, true);
    // Written after EnableLocalize, so a later translation of Lv_Max would overwrite it and fail
    // the check.
    other->SetText("12");

    GameEntry::Localization->SetLanguage("Chinese Traditional");
    // One frame lets the change reach the texts; the SetTerm further down needs none.
    Frame();
    EXPECT_EQ(m_Text->text(), "音樂");
    EXPECT_EQ(other->text(), "12");

    // A later term starts translating again.
    LocalizationExtension::SetTerm(*other, "Lv_Max");
    EXPECT_EQ(other->text(), "已滿級");
}

// Text meshes in the scene take terms and parameters the way UI texts do.
TEST_F(LocalizationTest, SceneTextMeshesTakeTermsParametersAndLanguageChanges)
{
    auto* mesh = m_App->GetWorld().CreateObject("Sign")->AddComponent<engine::TextMesh>();
    LocalizationExtension::SetTerm(*mesh, "Test_Params");
    LocalizationExtension::SetParameterValueInt(*mesh, 3);
    LocalizationExtension::SetParameterValueFloat(*mesh, 1234.5);
    LocalizationExtension::SetParameterValue(*mesh, "String", "馆");
    LocalizationExtension::SetParameterValue(*mesh, "Free", 9);
    // Decimal was not set, so its placeholder stays in the text as written.
    EXPECT_EQ(mesh->text(), "馆: 3 / 1,234.5 / {Decimal} 9");

    auto* plain = m_App->GetWorld().CreateObject("Count")->AddComponent<engine::TextMesh>();
    LocalizationExtension::SetTerm(*mesh, "Setting_Music");
    LocalizationExtension::SetTerm(*plain, "Lv_Max");
    EXPECT_EQ(plain->text(), "已满级");
    LocalizationExtension::EnableLocalize(*plain, false);
    plain->SetText("7");
    GameEntry::Localization->SetLanguage("Chinese Traditional");
    Frame();
    EXPECT_EQ(mesh->text(), "音樂");
    EXPECT_EQ(plain->text(), "7");
}

// In traditional Chinese the sprites that carry text are drawn as their "_T" twins.
TEST_F(LocalizationTest, TraditionalChinesePicksTheTwinsOfSpritesCarryingText)
{
    const engine::SpriteAtlas atlas =
        engine::SpriteAtlas::Load(testsupport::SourceDir() / "Assets/Game/SpriteAtlas/UI.atlas.json");
    // Refers to a sprite inside atlas, which lets the last check compare addresses and not just
    // names.
    const engine::Sprite& win = *atlas.GetSprite("U_Win");
    // Goes through LocalizationExtension, which switches the sprite choice along with the language
    // of the service.
    LocalizationExtension::SetLanguage("Chinese Traditional");
    EXPECT_EQ(GameEntry::Localization->Language(), "Chinese Traditional");
    EXPECT_EQ(engine::SpriteVariants::Pick(atlas, win)->Name, "U_Win_T");
    EXPECT_EQ(engine::SpriteVariants::Pick(atlas, win)->Label, "勝");
    LocalizationExtension::SetLanguage("Chinese-Simplified");
    EXPECT_EQ(engine::SpriteVariants::Pick(atlas, win), &win);
}

// Every sprite whose label has Chinese characters has its "_T" twin.
TEST(LocalizationData, EverySpriteCarryingChineseHasItsTraditionalTwin)
{
    int carrying = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(testsupport::SourceDir() / "Assets/Game/SpriteAtlas"))
    {
        const engine::SpriteAtlas atlas = engine::SpriteAtlas::Load(entry.path());
        for (const engine::Sprite& sprite : atlas.Sprites())
        {
            // In UTF-8 a character of three or more bytes starts with a byte from 0xE0 up, as "勝"
            // does (E5 8B 9D). Accented Latin letters such as "é" start lower and do not count.
            // The cast is needed where char is signed: E5 would compare as -27.
            const bool chinese = std::any_of(sprite.Label.begin(), sprite.Label.end(),
                                             [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
            // Twins are skipped, or U_Win_T would be asked for a U_Win_T_T.
            if (!chinese || sprite.Name.ends_with("_T"))
            {
                continue;
            }
            ++carrying;
            EXPECT_NE(atlas.GetSprite(sprite.Name + "_T"), nullptr) << atlas.Name() << "/" << sprite.Name;
        }
    }
    // Fails if no label matched, since the loop would then have checked nothing.
    EXPECT_GT(carrying, 0);
}

// Both shipped dictionaries read cleanly and name the same terms.
TEST(LocalizationData, BothLanguagesShipTheSameTerms)
{
    std::set<std::string> keys[2];
    const char* languages[] = {"Chinese-Simplified", "Chinese Traditional"};
    for (int i = 0; i < 2; ++i)
    {
        pugi::xml_document doc;
        const auto path = DictionaryPath(languages[i]);
        ASSERT_TRUE(doc.load_file(path.c_str())) << path;
        const pugi::xml_node dictionary = doc.child("Dictionaries").child("Dictionary");
        EXPECT_STREQ(dictionary.attribute("Language").value(), languages[i]);
        for (const pugi::xml_node s : dictionary.children("String"))
        {
            // insert reports false for a key already in the set, so a duplicate term fails here.
            EXPECT_TRUE(keys[i].insert(s.attribute("Key").value()).second) << s.attribute("Key").value();
            EXPECT_FALSE(std::string(s.attribute("Value").value()).empty()) << s.attribute("Key").value();
        }
    }
    EXPECT_EQ(keys[0], keys[1]);
    // Two empty sets are equal too; these terms show that the keys were really read.
    for (const char* term : {"Language_ChineseSimple", "Language_ChineseTraditional", "Tips_NoMoney",
                             "Lv_Max", "Loading_Text", "Setting_Title"})
    {
        EXPECT_EQ(keys[0].count(term), 1u) << term;
    }
}

// Every term a table names, in both languages: a row pointing at a missing text fails here rather
// than showing "<NoKey>" to the player.
TEST(LocalizationData, EveryTermTheTablesNameIsTranslated)
{
    // A component of its own, apart from GameEntry, holds both languages, so this test needs no
    // services.
    framework::LocalizationComponent localization;
    for (const char* language : {"Chinese-Simplified", "Chinese Traditional"})
    {
        ASSERT_TRUE(localization.ParseData(engine::ReadFileText(DictionaryPath(language)).value_or("")));
    }
    // Columns are given by name, not position: the header row of the table turns them into indices
    // below.
    struct TermColumns
    {
        const char* Table;
        std::vector<std::string> Columns;
    };
    const TermColumns tables[] = {
        {"AdventureMap", {"SerialName", "Name"}},
        {"AdventureMapInfo", {"Name", "Des"}},
        {"BattleChap", {"UnlockText", "ChapText", "LevelText"}},
        {"Book", {"Name", "Des"}},
        {"Build", {"Name", "Desc"}},
        {"Decorate", {"Des"}},
        {"Dialog", {"Text"}},
        {"Library", {"Des"}},
        {"MainStory", {"DialogKey", "RoleName"}},
        {"Map", {"Name", "NewArenaNames"}},
        {"Robber", {"Name", "Des"}},
        {"Role", {"TutorName", "TutorDesc", "TutorDesc2"}},
        {"Sculpture", {"Des", "UnlockDes"}},
        {"SculptureUpgrade", {"Des"}},
        {"Story", {"Unlock", "BookName", "Story", "Chap"}},
        {"Task", {"Des"}},
        {"Tutor", {"Requirement"}},
        {"UpgradeUI", {"TitleName", "ContentName", "Attribute", "MaxDesc"}},
    };
    const auto split = [](const std::string& text, char separator)
    {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream in(text);
        // getline drops an empty part at the end: "a,b," gives two parts, while "a,,b" gives three
        // with an empty one in the middle.
        while (std::getline(in, part, separator))
        {
            parts.push_back(part);
        }
        return parts;
    };
    int checked = 0;
    for (const TermColumns& table : tables)
    {
        const std::string text = engine::ReadFileText(testsupport::SourceDir() / "Assets/Game/DataTables" /
                                                      (std::string(table.Table) + ".txt"))
                                     .value_or("");
        std::vector<size_t> indices;
        for (const std::string& line : split(text, '\n'))
        {
            // The header's leading "#" takes cell 0, as does the empty cell in front of a row that
            // begins with a tab, so a column has the same index in both.
            if (line.rfind("#\tId\t", 0) == 0)
            {
                const std::vector<std::string> names = split(line, '\t');
                for (const std::string& column : table.Columns)
                {
                    const auto at = std::find(names.begin(), names.end(), column);
                    ASSERT_NE(at, names.end()) << table.Table << " has no column " << column;
                    indices.push_back(static_cast<size_t>(at - names.begin()));
                }
                continue;
            }
            if (line.empty() || line[0] == '#')
            {
                continue;
            }
            ASSERT_FALSE(indices.empty()) << table.Table << ": rows before the column names";
            const std::vector<std::string> cells = split(line, '\t');
            for (const size_t index : indices)
            {
                // A row may have fewer cells than the header, for one because split drops an empty
                // last cell; it then has no term here.
                if (index >= cells.size())
                {
                    continue;
                }
                std::string cell = cells[index];
                // A cell may list several terms inside quotes: "A,B" loses its quotes and is
                // looked up as A and then B.
                std::erase(cell, '"');
                for (const std::string& term : split(cell, ','))
                {
                    if (term.empty())
                    {
                        continue;
                    }
                    ++checked;
                    // EXPECT, not ASSERT, so the loop goes on and one run can report several
                    // missing terms.
                    EXPECT_TRUE(localization.HasRawString("Chinese-Simplified", term))
                        << table.Table << ": " << term;
                    EXPECT_TRUE(localization.HasRawString("Chinese Traditional", term))
                        << table.Table << ": " << term;
                }
            }
        }
    }
    // A table that cannot be read counts as empty text and adds no checks, so the total needs a
    // floor.
    EXPECT_GT(checked, 400);
}

} // namespace
} // namespace Pavondel2::formtest
