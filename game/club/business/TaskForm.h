#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <optional>
#include <string>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRTask;
enum class UIFormId : std::int32_t;

// The current club's current quest: what it asks, how far it is, its reward; the claim pays it and
// shows the next one, the go-to opens the place where it is done (with the quest, so that form
// points its hand at the right button).
//
// Template type "TaskForm"; fields "TxtTitle", "TxtDesc", "Tip" (the reached mark), "ImgProgress"
// (a filled image), "TxtProgress", "TxtReward", "BtnClaim", "BtnGoTo", "ImgIcon" (the reward's
// icon), "CoinSprite" and "JadeCoinSprite" (sprite names, not paths) and the animated
// base's "BtnClose".
class TaskForm : public BaseAnimateForm
{
public:
    engine::Text* TxtTitle = nullptr;
    engine::Text* TxtDesc = nullptr;
    engine::SceneObject* Tip = nullptr;
    engine::Image* ImgProgress = nullptr;
    engine::Text* TxtProgress = nullptr;
    engine::Text* TxtReward = nullptr;
    engine::Button* BtnClaim = nullptr;
    engine::Button* BtnGoTo = nullptr;
    engine::Image* ImgIcon = nullptr;
    // Sprites of the "UI" atlas the reward icon takes.
    std::string CoinSprite = "U_Coin";
    std::string JadeCoinSprite = "U_Jade";

    int TaskId() const { return m_TaskId; }
    const DRTask* Task() const { return m_Task; }

    void UpdateTaskDetail(int taskId);

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnBtnCloseClicked() override;
    void OnDestroy() override;

private:
    void UpdateTaskDesc();
    void OnBtnClaimClicked();
    void OnBtnGoToClicked();
    // Opens the quest's form; a form that cannot open is told with "Tips_Lock". True when asked.
    bool OpenTarget(UIFormId id, const std::any& userData);
    // Sends the camera to the plot, keeping its depth.
    static void MoveCameraToPlot(int index);

    int m_TaskId = 0;
    const DRTask* m_Task = nullptr;
    // The go-to's last form asked for: when it fails to load, the player is told.
    std::optional<int> m_PendingSerialId;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
