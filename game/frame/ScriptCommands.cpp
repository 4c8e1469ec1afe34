/*
 * Gives scripts five commands that drive the running game: open a form, tap a form's part, tap a
 * world object, answer a rewarded video and report background time. Each is registered with a
 * check, which returns an empty string for a good line, and a factory that builds the command. The
 * factories unpack optionals and arguments without testing them, so a line must pass its check
 * first. A command acts in Begin and returns Done, Failed with an error text, or Running to be
 * continued by OnFrame. Opening and video answers share one time limit; the other commands never
 * wait for the game to become ready.
 */
#include "game/frame/ScriptCommands.h"

#include "engine/camera/Camera.h"
#include "engine/host/StandInHostActivity.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/text/Parse.h"
#include "engine/ui/FindInTree.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/host/ScriptRunner.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/data/rows/DRUIForm.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/ui/UGuiForm.h"
#include "game/frame/ui/UIExtension.h"

#include <memory>
#include <optional>
#include <string>

namespace Pavondel2
{
namespace
{
// Seconds of real time a command waits for the game to get there (start-up, a template's load).
constexpr float kPatience = 30.0f;

// Null when the table is not there yet as well as when it has no row for the id. OpenCommand
// treats both as not ready and keeps waiting.
const DRUIForm* FormRow(UIFormId id)
{
    const auto* table = GameEntry::DataTable->GetDataTable<DRUIForm>();
    return table != nullptr ? table->GetDataRow(static_cast<int>(id)) : nullptr;
}

// Returns the error text, or an empty string for a usable name. Undefined is refused separately
// because it can be a name that parses and still stands for no form.
std::string CheckFormName(const std::string& name)
{
    // The order matters: the left side proves the optional has a value before the right side reads
    // it.
    if (!UIFormIdFromName(name) || *UIFormIdFromName(name) == UIFormId::Undefined)
    {
        return "unknown form '" + name + "'";
    }
    return {};
}

// "open FORM": opens the form as the game's code would and waits until it is open.
// True once the game runs its main procedure, or at once where no procedure chain is set up.
bool GameStarted()
{
    framework::ProcedureComponent* procedures = GameEntry::Procedure;
    // Without this test a set-up that has no main procedure would make each open command wait
    // until it times out.
    if (!procedures->HasProcedure<ProcedureMain>())
    {
        return true;
    }
    // A null current procedure casts to null too, so the time before the first procedure counts as
    // not started.
    return dynamic_cast<const ProcedureMain*>(procedures->CurrentProcedure()) != nullptr;
}

// Polls from frame to frame: wait for the row and the game, ask once, then watch the form until it
// is open, has failed or time is up.
class OpenCommand final : public framework::ScriptCommand
{
public:
    OpenCommand(std::string name, UIFormId id) : m_Name(std::move(name)), m_Id(id) {}

    // The first try happens at once and adds no waiting time, so a form that is already open is
    // done without a frame in between.
    framework::ScriptStatus Begin(std::string& error) override { return OnFrame(0.0f, error); }

    framework::ScriptStatus OnFrame(float unscaledDelta, std::string& error) override
    {
        // One time budget covers start-up and loading together. With 20 seconds until the game
        // starts and 11 for the template, the total of 31 is over the limit of 30 and the command
        // fails.
        m_Waited += unscaledDelta;
        framework::UIComponent* ui = GameEntry::UI;
        // Forms opened during start-up are closed when the main scene comes in: wait for the game.
        if (FormRow(m_Id) != nullptr && GameStarted())
        {
            // m_Asked is needed beside the serial id because a request may give no id back.
            // Testing the id alone would then ask again in each frame.
            if (!m_SerialId && !m_Asked)
            {
                m_Asked = true;
                m_SerialId = UIExtension::OpenUIForm(*ui, m_Id);
            }
            // With a serial id, that very opening must be there; another open instance of the same
            // form is not enough. Without one, any open instance will do.
            if (UIExtension::HasUIForm(*ui, m_Id) && (!m_SerialId || ui->HasUIForm(*m_SerialId)))
            {
                return framework::ScriptStatus::Done;
            }
            // Neither loading nor open means that the load ended without a form, so there is no
            // point in waiting for the time limit. Without a serial id this can not be told, and
            // only the limit ends the wait.
            if (m_SerialId && !ui->IsLoadingUIForm(*m_SerialId) && !ui->HasUIForm(*m_SerialId))
            {
                error = "form '" + m_Name + "' could not be opened";
                return framework::ScriptStatus::Failed;
            }
        }
        // Tested last, so a form that opens in the very frame that passes the limit still counts
        // as open.
        if (m_Waited > kPatience)
        {
            // The message names the first stage that is lacking: the form's row, then the start of
            // the game, then the form itself.
            error = FormRow(m_Id) == nullptr
                        ? "form '" + m_Name + "' can not be opened: the UI form table is not loaded"
                    : !GameStarted() ? "form '" + m_Name + "' can not be opened: the game did not start"
                                     : "form '" + m_Name + "' did not open";
            return framework::ScriptStatus::Failed;
        }
        return framework::ScriptStatus::Running;
    }

private:
    std::string m_Name;
    UIFormId m_Id;
    // Empty before the request, and still empty after one that returned no id.
    std::optional<int> m_SerialId;
    bool m_Asked = false;
    float m_Waited = 0.0f;
};

// Climbs from the object to the top, starting with the object itself, so the root counts as part
// of its own tree.
bool IsInTree(const engine::SceneObject& object, const engine::SceneObject& root)
{
    for (const engine::Transform* t = object.GetTransform(); t != nullptr; t = t->Parent())
    {
        if (t->GetSceneObject() == &root)
        {
            return true;
        }
    }
    return false;
}

// "tap FORM/NAME": a press, release and click on the part, as a finger would give them.
class TapCommand final : public framework::ScriptCommand
{
public:
    TapCommand(std::string formName, UIFormId id, std::string path)
        : m_FormName(std::move(formName)), m_Id(id), m_Path(std::move(path))
    {
    }

    framework::ScriptStatus Begin(std::string& error) override
    {
        // The whole tap happens in this one call and nothing is retried. A script has to open the
        // form first, and a part that appears later is reported as missing.
        UGuiForm* form = UIExtension::GetUIForm(*GameEntry::UI, m_Id);
        if (form == nullptr)
        {
            error = "form '" + m_FormName + "' is not open";
            return framework::ScriptStatus::Failed;
        }
        engine::SceneObject* part = engine::ui::FindInTree(*form->GetSceneObject(), m_Path);
        if (part == nullptr)
        {
            error = "form '" + m_FormName + "' has no part '" + m_Path + "'";
            return framework::ScriptStatus::Failed;
        }
        // Checked for the part and all its parents: a part that is switched on inside a hidden
        // panel is still not shown.
        if (!part->ActiveInHierarchy())
        {
            error = "part '" + m_Path + "' of form '" + m_FormName + "' is not shown";
            return framework::ScriptStatus::Failed;
        }

        engine::PointerEventData pointer;
        pointer.pointerId = 0;
        if (auto* rect = dynamic_cast<engine::RectTransform*>(part->GetTransform()))
        {
            // Aims at the middle of the part: a left edge of 100 and a width of 200 give x = 200.
            // A part without a RectTransform leaves the position at its default.
            const engine::Rect screen = rect->GetScreenRect();
            pointer.position = {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
        }
        // A finger lands on what lies in front: another form over the part (the tutorial's overlay,
        // a popup) takes the tap.
        if (const engine::EventSystem* events = engine::EventSystem::current())
        {
            const std::vector<engine::RaycastResult> hits = events->RaycastAll(pointer.position);
            // Only the front hit counts, and it may be any part of the same form, such as a label
            // over its button. No hit at all is accepted too, since the events below go straight
            // to the part.
            if (!hits.empty() && !IsInTree(*hits.front().gameObject, *form->GetSceneObject()))
            {
                error = "part '" + m_Path + "' of form '" + m_FormName + "' is covered by '" +
                        hits.front().gameObject->name() + "'";
                return framework::ScriptStatus::Failed;
            }
        }
        // Press and current position are equal, so the handlers see no drag. These fields are
        // filled before the first handler runs because handlers receive this same object.
        pointer.pressPosition = pointer.position;
        pointer.pointerEnter = part;
        pointer.rawPointerPress = part;
        pointer.eligibleForClick = true;
        pointer.clickCount = 1;
        // Remembers which object took the press, or null when none did; the failure test below
        // needs it.
        pointer.pointerPress = engine::ui::ExecuteHierarchy<engine::IPointerDownHandler>(
            part, pointer, &engine::IPointerDownHandler::OnPointerDown);
        engine::ui::ExecuteHierarchy<engine::IPointerUpHandler>(part, pointer,
                                                                &engine::IPointerUpHandler::OnPointerUp);
        // The click is sent whatever became of the press, as it is the left side of the condition.
        // The command fails only if neither press nor click found a handler, so a part that reacts
        // to the press alone still passes.
        if (engine::ui::ExecuteHierarchy<engine::IPointerClickHandler>(
                part, pointer, &engine::IPointerClickHandler::OnPointerClick) == nullptr &&
            pointer.pointerPress == nullptr)
        {
            error = "part '" + m_Path + "' of form '" + m_FormName + "' can not be pressed";
            return framework::ScriptStatus::Failed;
        }
        return framework::ScriptStatus::Done;
    }

private:
    std::string m_FormName;
    UIFormId m_Id;
    std::string m_Path;
};

// Casts a pointer, not the reference, so a host of another kind gives null instead of throwing.
// Both host commands turn that null into an error.
engine::StandInHostActivity* StandInHost()
{
    return dynamic_cast<engine::StandInHostActivity*>(&engine::HostActivity::GetInstance());
}

// "video completed|failed": the host's answer to the rewarded video the game asked for; waits for the
// request when it has not come yet.
class VideoCommand final : public framework::ScriptCommand
{
public:
    explicit VideoCommand(bool completed) : m_Completed(completed) {}

    framework::ScriptStatus Begin(std::string& error) override { return OnFrame(0.0f, error); }

    framework::ScriptStatus OnFrame(float unscaledDelta, std::string& error) override
    {
        m_Waited += unscaledDelta;
        engine::StandInHostActivity* host = StandInHost();
        // Waiting would not help here, as the kind of host decides it, so the command fails
        // without using up its time.
        if (host == nullptr)
        {
            error = "the host activity does not take scripted answers";
            return framework::ScriptStatus::Failed;
        }
        // A refused answer means that no request is open yet. The call is simply repeated in the
        // next frame until it is taken or the time runs out.
        if (host->AnswerVideo(m_Completed))
        {
            return framework::ScriptStatus::Done;
        }
        if (m_Waited > kPatience)
        {
            error = "no rewarded video was asked for";
            return framework::ScriptStatus::Failed;
        }
        return framework::ScriptStatus::Running;
    }

private:
    bool m_Completed;
    float m_Waited = 0.0f;
};

// "background SECONDS": the host reports time spent in the background.
class BackgroundCommand final : public framework::ScriptCommand
{
public:
    explicit BackgroundCommand(double seconds) : m_Seconds(seconds) {}

    framework::ScriptStatus Begin(std::string& error) override
    {
        engine::StandInHostActivity* host = StandInHost();
        // Tried once, unlike the video answer: if nobody takes the report now, the command fails
        // at once.
        if (host == nullptr || !host->ReportBackground(m_Seconds))
        {
            error = "the time in the background could not be reported to the game";
            return framework::ScriptStatus::Failed;
        }
        return framework::ScriptStatus::Done;
    }

private:
    double m_Seconds;
};

// "tapobject NAME": a finger put down on a scene object of the world and lifted in the next frame at
// the same point, so it reaches the object the way a player's tap does (through the event system, UI
// first) and a tap filter sees no movement.
constexpr int32_t kTapObjectFinger = 8;

// Searches depth first, an object before its children, and returns the first match. With several
// objects of one name, the order of the children decides. An inactive object ends its whole
// branch, because nothing below it can be active.
engine::SceneObject* FindActiveObject(const engine::Transform& transform, const std::string& name)
{
    engine::SceneObject* object = transform.GetSceneObject();
    if (!object->ActiveInHierarchy())
    {
        return nullptr;
    }
    if (object->name() == name)
    {
        return object;
    }
    for (int32_t i = 0; i < transform.ChildCount(); ++i)
    {
        if (engine::SceneObject* found = FindActiveObject(*transform.GetChild(i), name))
        {
            return found;
        }
    }
    return nullptr;
}

// Where a tap on the object lands: the middle of its collider (or of a child's), else of what it
// draws, else its position.
engine::Vector3 TapPoint(const engine::SceneObject& object)
{
    if (const auto* collider = object.GetComponentInChildren<engine::BoxCollider2D>())
    {
        // A disabled collider is passed over, and the drawn bounds or the position are used
        // instead.
        if (collider->enabled())
        {
            return collider->bounds().center;
        }
    }
    if (const auto* renderer = object.GetComponentInChildren<engine::Renderer>())
    {
        return renderer->bounds().center;
    }
    return object.GetTransform()->position();
}

// Spreads the tap over two frames: Begin finds the spot and puts the finger down, OnFrame lifts
// it. Done means that the touch was given, not that the object reacted.
class TapObjectCommand final : public framework::ScriptCommand
{
public:
    explicit TapObjectCommand(std::string name) : m_Name(std::move(name)) {}

    framework::ScriptStatus Begin(std::string& error) override
    {
        engine::World* world = engine::World::Current();
        engine::SceneObject* object = nullptr;
        // Stops at the first root that holds a match. Without a world the loop does not run and
        // the object stays null, so the error below also covers that case and the world can be
        // dereferenced after it.
        for (int32_t i = 0; world != nullptr && object == nullptr && i < world->RootCount(); ++i)
        {
            if (const engine::SceneObject* root = world->GetRoot(i))
            {
                object = FindActiveObject(*root->GetTransform(), m_Name);
            }
        }
        if (object == nullptr)
        {
            error = "there is no active scene object '" + m_Name + "'";
            return framework::ScriptStatus::Failed;
        }
        const engine::Camera* camera = engine::render::FindMainCamera(*world);
        engine::EventSystem* events = engine::EventSystem::current();
        if (camera == nullptr || events == nullptr)
        {
            error = "scene object '" + m_Name + "' can not be tapped: " +
                    (camera == nullptr ? "no camera shows the world" : "there is no event system");
            return framework::ScriptStatus::Failed;
        }
        // Gives camera pixels, which are then scaled to a reference screen of 1080 by 1920. On a
        // camera of 540 by 960 the pixel (270, 480) becomes (540, 960), the middle in both.
        const engine::Vector3 screen = camera->WorldToScreenPoint(TapPoint(*object));
        // Camera pixels to the reference screen the pointers use.
        m_Point = {screen.x / camera->pixelWidth() * 1080.0f, screen.y / camera->pixelHeight() * 1920.0f};
        // Written as a negated range so that a NaN, for instance from zero divided by a zero
        // camera width, is refused as well: each comparison with NaN is false. The edges
        // themselves count as on the screen.
        if (!(m_Point.x >= 0.0f && m_Point.x <= 1080.0f && m_Point.y >= 0.0f && m_Point.y <= 1920.0f))
        {
            error = "scene object '" + m_Name + "' is not on the screen";
            return framework::ScriptStatus::Failed;
        }
        // Stricter than the tap on a form's part: any hit at this point blocks the tap, whichever
        // form it belongs to.
        const std::vector<engine::RaycastResult> ui = events->RaycastAll(m_Point);
        if (!ui.empty())
        {
            error = "scene object '" + m_Name + "' is covered by the UI part '" +
                    ui.front().gameObject->name() + "'";
            return framework::ScriptStatus::Failed;
        }
        // Running is returned so that OnFrame gets its turn to lift the finger. Returning Done
        // here would leave the touch held down.
        engine::Input::Writer().AddTouch({kTapObjectFinger, m_Point, {}, engine::TouchPhase::Began});
        return framework::ScriptStatus::Running;
    }

    framework::ScriptStatus OnFrame(float unscaledDelta, std::string& error) override
    {
        (void)unscaledDelta;
        (void)error;
        // Uses the same finger id and the stored point. Working the point out again could move the
        // finger if the object or camera has moved meanwhile.
        engine::Input::Writer().AddTouch({kTapObjectFinger, m_Point, {}, engine::TouchPhase::Ended});
        return framework::ScriptStatus::Done;
    }

private:
    std::string m_Name;
    // In units of the 1080 by 1920 reference screen, not in camera pixels.
    engine::Vector2 m_Point;
};

// Names may hold blanks ("Trainer [3]"): the arguments are joined back with single spaces.
std::string JoinArgs(const framework::ScriptLine& line)
{
    std::string name;
    for (const std::string& arg : line.Args)
    {
        // No blank goes before the first argument: "Trainer" and "[3]" become "Trainer [3]".
        name += name.empty() ? arg : " " + arg;
    }
    return name;
}

struct TapTarget
{
    std::string Form;
    std::string Path;
};

// Cuts at the first slash only, so "Main/Panel/Button" gives the form "Main" and the path
// "Panel/Button". Text without a slash, or with nothing before or after it, such as "/Button" or
// "Main/", gives no target.
std::optional<TapTarget> SplitTapTarget(const std::string& text)
{
    const size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size())
    {
        return std::nullopt;
    }
    return TapTarget{text.substr(0, slash), text.substr(slash + 1)};
}
} // namespace

void RegisterScriptCommands(framework::ScriptRunner& runner)
{
    runner.Register(
        "open",
        [](const framework::ScriptLine& line)
        {
            std::string problem = framework::ScriptRunner::ExpectArgCount(line, 1);
            // The argument is read only after the count was found right; otherwise Args[0] might
            // not exist.
            return problem.empty() ? CheckFormName(line.Args[0]) : problem;
        },
        [](const framework::ScriptLine& line) -> std::unique_ptr<framework::ScriptCommand>
        { return std::make_unique<OpenCommand>(line.Args[0], *UIFormIdFromName(line.Args[0])); });

    runner.Register(
        "tap",
        [](const framework::ScriptLine& line)
        {
            std::string problem = framework::ScriptRunner::ExpectArgCount(line, 1);
            if (!problem.empty())
            {
                return problem;
            }
            const std::optional<TapTarget> target = SplitTapTarget(line.Args[0]);
            if (!target)
            {
                return std::string("expected FORM/NAME, got '") + line.Args[0] + "'";
            }
            // Only the form's name can be judged here. Whether the part exists depends on the open
            // form and is found out when the command begins.
            return CheckFormName(target->Form);
        },
        [](const framework::ScriptLine& line) -> std::unique_ptr<framework::ScriptCommand>
        {
            const TapTarget target = *SplitTapTarget(line.Args[0]);
            return std::make_unique<TapCommand>(target.Form, *UIFormIdFromName(target.Form), target.Path);
        });

    runner.Register(
        "tapobject",
        [](const framework::ScriptLine& line) {
            // One or more arguments are accepted, since a name with blanks arrives in pieces that
            // JoinArgs puts together again.
            return line.Args.empty() ? std::string("'tapobject' takes the NAME of a scene object")
                                     : std::string();
        },
        [](const framework::ScriptLine& line) -> std::unique_ptr<framework::ScriptCommand>
        { return std::make_unique<TapObjectCommand>(JoinArgs(line)); });

    runner.Register(
        "video",
        [](const framework::ScriptLine& line)
        {
            std::string problem = framework::ScriptRunner::ExpectArgCount(line, 1);
            // The words must match exactly, including case. The factory compares with "completed"
            // alone and takes anything else as failed, so a misspelt word has to be stopped here.
            if (problem.empty() && line.Args[0] != "completed" && line.Args[0] != "failed")
            {
                problem = "expected 'completed' or 'failed', got '" + line.Args[0] + "'";
            }
            return problem;
        },
        [](const framework::ScriptLine& line) -> std::unique_ptr<framework::ScriptCommand>
        { return std::make_unique<VideoCommand>(line.Args[0] == "completed"); });

    runner.Register(
        "background",
        [](const framework::ScriptLine& line)
        {
            std::string problem = framework::ScriptRunner::ExpectArgCount(line, 1);
            return problem.empty() ? framework::ScriptRunner::ExpectSeconds(line, 0) : problem;
        },
        [](const framework::ScriptLine& line) -> std::unique_ptr<framework::ScriptCommand>
        {
            double seconds = 0.0;
            // The result of the parse is not looked at, because ExpectSeconds has already judged
            // this same argument.
            engine::TryParseDouble(line.Args[0], seconds);
            return std::make_unique<BackgroundCommand>(seconds);
        });
}

} // namespace Pavondel2
