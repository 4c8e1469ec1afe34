/*
 * Applies the saved language and sound settings when the game starts, with built-in defaults where
 * nothing is saved. The work is all done in OnEnter, so the first OnUpdate moves straight on to
 * ProcedureSplash.
 */
#include "game/frame/procedure/ProcedureLaunch.h"

#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/frame/BuildDataComponent.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/procedure/ProcedureSplash.h"

#include <array>

namespace Pavondel2
{

void ProcedureLaunch::OnEnter(ProcedureOwner& procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    GameEntry::BuildData->InitBuildInfo();

    std::string language = GameEntry::Setting->GetString(Constant::Setting::Language);
    // With no language saved, the game starts in Simplified Chinese.
    if (language.empty())
    {
        language = Constant::Language::ChineseSimplified;
    }
    LocalizationExtension::SetLanguage(language);

    struct GroupDefault
    {
        const char* Name;
        float Volume;
    };
    // Volumes for groups without a saved one: a first start plays Music at 0.3 and the other two
    // at full volume.
    constexpr std::array<GroupDefault, 3> groups{{{"Music", 0.3f}, {"Sound", 1.0f}, {"UISound", 1.0f}}};
    for (const GroupDefault& group : groups)
    {
        // The group name is formatted into the setting key, so each group has its own saved
        // values. A group with no saved mute state starts audible.
        SoundExtension::Mute(group.Name,
                             GameEntry::Setting->GetBool(
                                 engine::Format(Constant::Setting::SoundGroupMuted, group.Name), false));
        SoundExtension::SetVolume(
            group.Name, GameEntry::Setting->GetFloat(
                            engine::Format(Constant::Setting::SoundGroupVolume, group.Name), group.Volume));
    }
    framework::Log::Info("Init sound settings complete.");
}

void ProcedureLaunch::OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    ChangeState<ProcedureSplash>(procedureOwner);
}

} // namespace Pavondel2
