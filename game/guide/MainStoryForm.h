#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/frame/ui/UGuiForm.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class Text;
class TweenAnimation;
class Typewriter;
} // namespace engine

namespace Pavondel2
{

class DRMainStory;

// A club's opening dialogue, line by line over the club scene: two portraits (the speaker lit, the
// listener dimmed), a board with the speaker's name and the line typed in. A tap while a line is
// typed shows it whole; the next tap goes on. After the last line a tap saves the club's story as
// seen and closes the form, so it is shown once per club.
//
// Open data: the club id (an int). Template type "MainStoryForm"; fields name the parts "ImgRole1",
// "ImgRole2", "ImgBoard", "TxtRole", "TxtContent" (which carries a Typewriter) and "BtnSkip"; the
// form's root carries the full-screen Button. The portraits, the board and TxtRole carry a
// TweenAnimation "Show" each.
class MainStoryForm : public UGuiForm
{
public:
    static constexpr const char* ShowTween = "Show";
    // Seconds a whole line takes to type.
    static constexpr float TypeSeconds = 1.0f;

    engine::Image* ImgRole1 = nullptr;
    engine::Image* ImgRole2 = nullptr;
    engine::Image* ImgBoard = nullptr;
    engine::Text* TxtRole = nullptr;
    engine::Text* TxtContent = nullptr;
    engine::Button* BtnSkip = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // A tap anywhere on the form, or on BtnSkip.
    void OnSkip();

    int MapId() const { return m_MapId; }
    // The line being typed or shown (an index into the club's rows), -1 before the first.
    int CurrentLine() const { return m_Line; }
    int LineCount() const { return static_cast<int>(m_Stories.size()); }
    bool Finished() const { return m_Finished; }
    bool Typing() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    int CalcDepth(int uiGroupDepth, int depthInUIGroup, int oldDepth) override;

private:
    engine::Sequence Play();
    engine::Sequence CloseEmpty();
    // Restarts the show animation unless it has played in this opening, and waits for it.
    engine::Sequence Show(engine::TweenAnimation* animation);

    engine::Button* m_MainButton = nullptr;
    engine::TweenAnimation* m_AnimationRoleShow1 = nullptr;
    engine::TweenAnimation* m_AnimationRoleShow2 = nullptr;
    engine::TweenAnimation* m_AnimationBoardShow = nullptr;
    engine::TweenAnimation* m_AnimationTextShow = nullptr;
    engine::Typewriter* m_AnimationChangeText = nullptr;
    engine::Color m_RoleDisabledColor;
    engine::Color m_RoleNormalColor = engine::Color::White();
    std::string m_ImgRoleName1;
    std::string m_ImgRoleName2;
    int m_MapId = 0;
    std::vector<const DRMainStory*> m_Stories;
    bool m_Playing = false;
    bool m_Finished = false;
    int m_Line = -1;
};

} // namespace Pavondel2
