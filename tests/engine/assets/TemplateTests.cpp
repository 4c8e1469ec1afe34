/*
 * Each test turns a small JSON text into a Template, makes live objects from it with Instantiate
 * or InstantiateScene, and then walks the resulting tree. PartBinder is the probe for order: it
 * takes fields and links in Deserialize and records in Awake whether they had already arrived. The
 * TemplateTest fixture registers that component and makes its own world the current one, and both
 * must happen before anything is instantiated. Faults are checked in two ways: a malformed file
 * throws AssetFormatException, while unknown types, bad fields and broken links only log a warning
 * and leave the rest of the tree built.
 */
#include "engine/assets/AssetFields.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::AssetFormatException;
using engine::ComponentRegistry;
using engine::Image;
using engine::SceneObject;
using engine::Template;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector3;

// A form-like component that links to parts of its template and notes what it saw on waking up.
class PartBinder : public engine::Component
{
public:
    // Title is read at once, while Bind gets a path and the member to fill. A path starts at the
    // top of the template and not at the object that carries the component: in the scene test the
    // binder on Hud reaches its sibling through "Board/TxtLabel".
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
    {
        engine::ReadMember(fields, "Title", m_Title);
        refs.Bind(fields, "TxtLabel", m_Label);
        refs.Bind(fields, "Panel", m_Panel);
        refs.Bind(fields, "Root", m_Root);
    }

    // These pointers own nothing. They lead to parts of the same instance and stay null when a
    // link is absent or can't be resolved.
    Text* m_Label = nullptr;
    SceneObject* m_Panel = nullptr;
    Transform* m_Root = nullptr;
    std::string m_Title;
    // At Awake: were the links and fields already there?
    bool m_AwokeLinked = false;
    // Stays 0 while the object is inactive and becomes 1 on its first activation, so a second
    // wake-up would show as 2.
    int m_Awakes = 0;

protected:
    void Awake() override
    {
        ++m_Awakes;
        // The null check comes first so that text() is not called through an unbound label. A
        // template that expects true here needs a label reading exactly "Hello" and a Title that
        // is not empty.
        m_AwokeLinked = m_Label != nullptr && m_Label->text() == "Hello" && !m_Title.empty();
    }
};

class TemplateTest : public enginetest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // This runs again for each test. It relies on the registry accepting the same type under
        // the same name more than once, which ComponentRegistryTest checks with Image.
        ComponentRegistry::Register<PartBinder>("PartBinder");
        engine::World::SetCurrent(&m_World);
    }
    void TearDown() override
    {
        // The current world is a pointer to m_World, so it is cleared here, before the fixture and
        // its member are destroyed.
        engine::World::SetCurrent(nullptr);
        EngineTest::TearDown();
    }

    // Googletest builds a new fixture object for each test, so root counts and lookups by name
    // start from an empty world.
    engine::World m_World;
};

// The sample covers a binder at the root, a link two levels down, an Image and a Binder without
// any fields, and an inactive part. Several tests depend on its names and values, so a change here
// has to be carried into their expectations.
constexpr const char* kForm = R"({
    "name": "DemoForm",
    "layer": 5,
    "components": [ { "type": "PartBinder", "fields": {
        "Title": "Demo", "TxtLabel": "Panel/TxtLabel", "Panel": "Panel", "Root": "" } } ],
    "children": [
        { "name": "Panel", "position": [10, 20], "scale": [2, 3, 4], "rotation": 90,
          "components": [ { "type": "Image", "fields": {
              "sprite": "U_Panel", "atlas": "UI", "color": "#FF800080", "fillAmount": 0.25,
              "preserveAspect": true } } ],
          "children": [
              { "name": "TxtLabel", "components": [
                  { "type": "Image" },
                  { "type": "Text", "fields": { "text": "Hello", "fontSize": 40, "alignment": "MiddleCenter",
                                                "color": "#102030" } } ] },
              { "name": "Hidden", "active": false, "components": [ { "type": "PartBinder" } ] }
          ] }
    ]
})";

TEST_F(TemplateTest, ATreeIsBuiltWithItsComponentsFieldsAndLinksBeforeAnythingWakes)
{
    const Template form = Template::Parse(kForm, "Assets/Game/UI/DemoForm.json");
    SceneObject* root = engine::Instantiate(form);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "DemoForm");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_TRUE(root->ActiveInHierarchy());

    Transform* panel = root->GetTransform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    // The file gives two numbers, [10, 20], and z stays 0.
    EXPECT_EQ(panel->localPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(panel->localScale(), Vector3(2, 3, 4));
    // A single rotation number is the angle about z, so 90 becomes (0, 0, 90).
    EXPECT_EQ(panel->localEulerAngles(), Vector3(0, 0, 90));
    ASSERT_EQ(panel->ChildCount(), 2);
    EXPECT_EQ(panel->GetChild(0)->GetSceneObject()->name(), "TxtLabel");
    EXPECT_EQ(panel->GetChild(1)->GetSceneObject()->name(), "Hidden");

    const Image* image = panel->GetSceneObject()->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->atlasName(), "UI");
    EXPECT_EQ(image->spriteName(), "U_Panel");
    // Parsing keeps the atlas and sprite by name, and no sprite object is attached at this point.
    EXPECT_EQ(image->sprite(), nullptr);
    // The colour is read as red, green, blue, alpha. In #FF800080 the second and fourth pairs are
    // hex 80, which is 128, so green and alpha are both 128/255, about 0.502.
    EXPECT_FLOAT_EQ(image->color().g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(image->color().a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_TRUE(image->preserveAspect());

    // Components in file order, after the transform.
    SceneObject* label = panel->Find("TxtLabel")->GetSceneObject();
    const auto components = label->GetComponents<engine::Component>();
    // The transform takes index 0, so the two components listed in the file land at 1 and 2.
    ASSERT_EQ(components.size(), 3u);
    EXPECT_NE(dynamic_cast<Image*>(components[1]), nullptr);
    const auto* text = dynamic_cast<Text*>(components[2]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(text->fontSize(), 40);
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);

    const auto* binder = root->GetComponent<PartBinder>();
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(binder->m_Label, text);
    EXPECT_EQ(binder->m_Panel, panel->GetSceneObject());
    EXPECT_EQ(binder->m_Root, root->GetTransform());
    EXPECT_EQ(binder->m_Awakes, 1);
    // The binder sits on the root and its label two levels below, so this holds only if the whole
    // tree was built, filled and linked before the root's Awake ran.
    EXPECT_TRUE(binder->m_AwokeLinked);

    // An inactive part keeps its components asleep until it is activated.
    SceneObject* hidden = panel->Find("Hidden")->GetSceneObject();
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(hidden->GetComponent<PartBinder>()->m_Awakes, 0);
    // Leaving out "fields", as one Image and the hidden binder do, is therefore not worth a
    // warning.
    EXPECT_TRUE(logged.empty());
}

TEST_F(TemplateTest, EachInstanceIsItsOwnCopyUnderTheGivenParent)
{
    // One parsed template serves both copies; instantiating it does not use it up.
    const Template form = Template::Parse(kForm, "DemoForm.json");
    SceneObject* holder = m_World.CreateObject("Holder");
    SceneObject* first = engine::Instantiate(form, holder->GetTransform());
    SceneObject* second = engine::Instantiate(form, holder->GetTransform());
    ASSERT_NE(first, second);
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 2);
    EXPECT_EQ(first->GetTransform()->Parent(), holder->GetTransform());
    // Links point into their own copy.
    EXPECT_EQ(second->GetComponent<PartBinder>()->m_Panel,
              second->GetTransform()->Find("Panel")->GetSceneObject());
}

TEST_F(TemplateTest, AnInactiveRootIsBuiltAsleep)
{
    const Template form = Template::Parse(
        R"({"name":"Popup","active":false,"components":[{"type":"PartBinder","fields":{"Title":"x"}}]})",
        "P.json");
    SceneObject* root = engine::Instantiate(form);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(root->GetComponent<PartBinder>()->m_Awakes, 0);
    // The first activation runs the Awake that was held back while the object was being built.
    root->SetActive(true);
    EXPECT_EQ(root->GetComponent<PartBinder>()->m_Awakes, 1);
}

TEST_F(TemplateTest, UnknownTypesBadFieldsAndBrokenLinksAreWarnedAboutAndSkipped)
{
    const Template form = Template::Parse(R"({
        "name": "Broken",
        "components": [
            { "type": "Sparkles", "fields": { "rate": 3 } },
            { "type": "Text", "fields": { "fontSize": "big" } },
            { "type": "PartBinder", "fields": { "Title": "t", "TxtLabel": "Nowhere/Label", "Panel": "Child" } }
        ],
        "children": [ { "name": "Child" } ]
    })",
                                          "Assets/Game/UI/Broken.json");
    SceneObject* root = engine::Instantiate(form);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(LoggedAt(engine::LogLevel::Warning, "Template 'Assets/Game/UI/Broken.json': unknown component "
                                                  "type 'Sparkles' on 'Broken' is skipped."),
              1u);
    EXPECT_EQ(
        LoggedAt(engine::LogLevel::Warning, "'Text' on 'Broken' has a bad field: JSON member 'fontSize'"),
        1u);
    EXPECT_EQ(LoggedAt(engine::LogLevel::Warning, "field 'TxtLabel' of 'PartBinder' on 'Broken' names "
                                                  "'Nowhere/Label', which is not a part of the template."),
              1u);
    // Whatever could be made is there: the text with its default size, the binder with its good link.
    ASSERT_NE(root->GetComponent<Text>(), nullptr);
    // "big" is not a number, so the field is dropped but the component stays.
    EXPECT_EQ(root->GetComponent<Text>()->fontSize(), Text::DefaultFontSize);
    const auto* binder = root->GetComponent<PartBinder>();
    // A failed link leaves its own member null and does not stop the next one: Panel is still
    // bound.
    EXPECT_EQ(binder->m_Label, nullptr);
    EXPECT_EQ(binder->m_Panel, root->GetTransform()->Find("Child")->GetSceneObject());
}

TEST_F(TemplateTest, ALinkToAPartWithoutTheWantedComponentStaysNull)
{
    const Template form = Template::Parse(
        R"({"name":"F","components":[{"type":"PartBinder","fields":{"TxtLabel":"Plain"}}],"children":[{"name":"Plain"}]})",
        "F.json");
    SceneObject* root = engine::Instantiate(form);
    // The part itself is found here but carries no Text. That gets a different warning from a path
    // that leads nowhere.
    EXPECT_EQ(root->GetComponent<PartBinder>()->m_Label, nullptr);
    EXPECT_EQ(
        LoggedAt(engine::LogLevel::Warning, "names 'Plain', which has no component of the type it needs."),
        1u);
}

TEST_F(TemplateTest, WithoutAWorldNothingIsMade)
{
    // Undoes what SetUp did. Parsing still works without a world; only instantiating needs one,
    // and it reports the lack with a null result and an error in the log.
    engine::World::SetCurrent(nullptr);
    const Template form = Template::Parse(R"({"name":"F"})", "F.json");
    EXPECT_EQ(engine::Instantiate(form), nullptr);
    EXPECT_EQ(LoggedAt(engine::LogLevel::Error, "Can not instantiate template 'F.json'"), 1u);
}

TEST_F(TemplateTest, ASceneMakesEachChildOfItsRootAWorldRootAndLinksAcrossThem)
{
    const Template scene = Template::Parse(R"({
        "name": "Demo",
        "children": [
            { "name": "Hud", "components": [ { "type": "PartBinder",
                "fields": { "Title": "hud", "TxtLabel": "Board/TxtLabel", "Panel": "Board" } } ] },
            { "name": "Board", "position": [1, 2, 3], "children": [
                { "name": "TxtLabel", "components": [ { "type": "Text", "fields": { "text": "Hello" } } ] } ] }
        ]
    })",
                                           "Demo.scene.json");
    // The roots come back in file order, Hud and then Board. The scene's own top node, "Demo",
    // becomes no object, which is why the world has two roots and not one.
    const std::vector<SceneObject*> roots = engine::InstantiateScene(scene, m_World);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(m_World.RootCount(), 2);
    EXPECT_EQ(m_World.Find("Hud"), roots[0]);
    EXPECT_EQ(m_World.Find("Board"), roots[1]);
    EXPECT_EQ(roots[1]->GetTransform()->localPosition(), Vector3(1, 2, 3));
    const auto* binder = roots[0]->GetComponent<PartBinder>();
    EXPECT_EQ(binder->m_Panel, roots[1]);
    EXPECT_EQ(binder->m_Label, m_World.Find("Board/TxtLabel")->GetComponent<Text>());
    // The other root was linked before the first one woke.
    EXPECT_TRUE(binder->m_AwokeLinked);
}

// Inside this struct the name Text means the JSON input and not the component type.
struct BrokenCase
{
    const char* Text;
    const char* Expected;
};

TEST_F(TemplateTest, ADamagedFileFailsWithItsPathAndTheFault)
{
    // Each expected text is a fragment of the message that pins down the place as well as the
    // fault. Places are counted from 0: in the case with children "B" and "", the second one is
    // "child 1 of 'A'", named by position because it has no usable name. Deeper nodes are given as
    // a path, such as 'A/B'.
    const std::vector<BrokenCase> cases = {
        {R"({"name": "A", )", "Can not parse template 'Assets/Game/UI/A.json': Invalid JSON text at byte"},
        {R"([1, 2])", "Template 'Assets/Game/UI/A.json', the root node: a node should be a JSON object"},
        {R"({"layer": 1})", "the root node: a node needs a non-empty text 'name'."},
        {R"({"name": "A", "postion": [1, 2]})", "the root node: unknown key 'postion'."},
        {R"({"name": "A", "layer": "top"})", "the root node: JSON member 'layer' should be an integer"},
        {R"({"name": "A", "position": [1]})", "JSON member 'position' should be an array of 2 to 3 numbers"},
        {R"({"name": "A", "children": {"name": "B"}})", "node 'A': 'children' should be an array"},
        {R"({"name": "A", "children": [{"name": "B"}, {"name": ""}]})",
         "child 1 of 'A': a node needs a non-empty text 'name'."},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"fields": {}}]}]})",
         "node 'A/B', component 0: a component needs its 'type'."},
        {R"({"name": "A", "components": [{"type": "Image", "fields": [1]}]})",
         "node 'A', component 0: 'fields' should be a JSON object"},
        {R"({"name": "A", "components": [{"type": "Image", "sprite": "x"}]})",
         "node 'A', component 0: unknown key 'sprite'."},
    };
    for (const BrokenCase& c : cases)
    {
        try
        {
            Template::Parse(c.Text, "Assets/Game/UI/A.json");
            // Reached only when Parse did not throw. It is a non-fatal failure, so the remaining
            // cases still run.
            ADD_FAILURE() << "parsed: " << c.Text;
        }
        catch (const AssetFormatException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos)
                << c.Text << "\n  gave: " << e.what();
        }
    }
}

TEST_F(TemplateTest, AMissingFileIsNamedInTheError)
{
    testsupport::TempFolder folder;
    folder.Write("Good.json", R"({"name": "Good", "children": [{"name": "Part"}]})");
    // Loading a good file from the same folder first shows that the failure below comes from the
    // missing file. If the child were lost, at(0) would throw instead of reading past the end.
    EXPECT_EQ(Template::Load(folder / "Good.json").Root().Children.at(0).Name, "Part");
    try
    {
        Template::Load(folder / "Missing.json");
        ADD_FAILURE() << "a missing file loaded";
    }
    catch (const AssetFormatException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Missing.json"), std::string::npos) << e.what();
    }
}

TEST(ComponentRegistryTest, BuiltinTypesAreThereAndNamesCannotBeTakenTwice)
{
    EXPECT_TRUE(ComponentRegistry::IsRegistered("Image"));
    EXPECT_TRUE(ComponentRegistry::IsRegistered("Text"));
    EXPECT_FALSE(ComponentRegistry::IsRegistered("Nothing"));
    // Repeating the same pair of type and name is allowed; the next line shows that another type
    // can't take over a name in use.
    EXPECT_NO_THROW(ComponentRegistry::Register<Image>("Image"));
    EXPECT_THROW(ComponentRegistry::Register<Text>("Image"), std::invalid_argument);
    EXPECT_THROW(ComponentRegistry::Register<Text>(""), std::invalid_argument);
}

} // namespace
