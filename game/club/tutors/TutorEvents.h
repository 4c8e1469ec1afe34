#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/data/Enums.h"

namespace Pavondel2
{

class DRBook;
class DRRole;
class DRTutor;

// A tutor was bought in the tutor hall; the club scene shows it and the exercise places recheck
// their locks.
class UnlockTutorEventArgs : public framework::GameEventArgsOf<UnlockTutorEventArgs>
{
public:
    static UnlockTutorEventArgs* Fill(const DRRole* role)
    {
        auto* e = framework::ReferencePool::Acquire<UnlockTutorEventArgs>();
        e->Role = role;
        return e;
    }

    // The role row of the tutor.
    const DRRole* Role = nullptr;

    void Clear() override { Role = nullptr; }
};

// A tutor rose to Level; its figure takes the row of that level.
class TutorUpgradeArgs : public framework::GameEventArgsOf<TutorUpgradeArgs>
{
public:
    static TutorUpgradeArgs* Fill(int tutorId, int level)
    {
        auto* e = framework::ReferencePool::Acquire<TutorUpgradeArgs>();
        e->TutorId = tutorId;
        e->Level = level;
        return e;
    }

    int TutorId = 0;
    int Level = 0;

    void Clear() override
    {
        TutorId = 0;
        Level = 0;
    }
};

// The exercise at Position was claimed; the spot sends its tutor back to the hall.
class TutorEndExerciseArgs : public framework::GameEventArgsOf<TutorEndExerciseArgs>
{
public:
    static TutorEndExerciseArgs* Fill(int tutorId, int position)
    {
        auto* e = framework::ReferencePool::Acquire<TutorEndExerciseArgs>();
        e->TutorId = tutorId;
        e->Position = position;
        return e;
    }

    int TutorId = 0;
    int Position = 0;

    void Clear() override
    {
        TutorId = 0;
        Position = 0;
    }
};

// The writing speed-up started; writing tutors show its effect.
class DoubleWriteEventArgs : public framework::GameEventArgsOf<DoubleWriteEventArgs>
{
public:
    static DoubleWriteEventArgs* Fill() { return framework::ReferencePool::Acquire<DoubleWriteEventArgs>(); }
    void Clear() override {}
};

// The study level of an arena kind went from PreviousLevel to Level (already saved).
class UpgradeLibraryEventArgs : public framework::GameEventArgsOf<UpgradeLibraryEventArgs>
{
public:
    static UpgradeLibraryEventArgs* Fill(ArenaType type, int previousLevel, int level)
    {
        auto* e = framework::ReferencePool::Acquire<UpgradeLibraryEventArgs>();
        e->Type = type;
        e->PreviousLevel = previousLevel;
        e->Level = level;
        return e;
    }

    ArenaType Type = ArenaType::None;
    int PreviousLevel = 0;
    int Level = 0;

    void Clear() override
    {
        Type = ArenaType::None;
        PreviousLevel = 0;
        Level = 0;
    }
};

// A tutor was sent to the exercise place Position (its start is already saved).
class RoleExerciseArgs : public framework::GameEventArgsOf<RoleExerciseArgs>
{
public:
    static RoleExerciseArgs* Fill(int position, const DRTutor* tutorData, const DRBook* assignedBook)
    {
        auto* e = framework::ReferencePool::Acquire<RoleExerciseArgs>();
        e->Position = position;
        e->TutorData = tutorData;
        e->AssignedBook = assignedBook;
        return e;
    }

    int Position = 0;
    const DRTutor* TutorData = nullptr;
    // Null when the exercise runs without a book.
    const DRBook* AssignedBook = nullptr;

    void Clear() override
    {
        Position = 0;
        TutorData = nullptr;
        AssignedBook = nullptr;
    }
};

// A tutor was sent to the writing desk Position (its start is already saved).
class RoleWriteArgs : public framework::GameEventArgsOf<RoleWriteArgs>
{
public:
    static RoleWriteArgs* Fill(int position, const DRTutor* tutorData)
    {
        auto* e = framework::ReferencePool::Acquire<RoleWriteArgs>();
        e->Position = position;
        e->TutorData = tutorData;
        return e;
    }

    int Position = 0;
    const DRTutor* TutorData = nullptr;

    void Clear() override
    {
        Position = 0;
        TutorData = nullptr;
    }
};

// The scene desk Position has copied for PassTime seconds; the writing form follows it.
class WriteItemTickArgs : public framework::GameEventArgsOf<WriteItemTickArgs>
{
public:
    static WriteItemTickArgs* Fill(double passTime, int position)
    {
        auto* e = framework::ReferencePool::Acquire<WriteItemTickArgs>();
        e->PassTime = passTime;
        e->Position = position;
        return e;
    }

    double PassTime = 0.0;
    int Position = 0;

    void Clear() override
    {
        PassTime = 0.0;
        Position = 0;
    }
};

// The double-book offer of the desk Position closed; both desk views show the free look.
class DoubleBookFormClosedArgs : public framework::GameEventArgsOf<DoubleBookFormClosedArgs>
{
public:
    static DoubleBookFormClosedArgs* Fill(int position)
    {
        auto* e = framework::ReferencePool::Acquire<DoubleBookFormClosedArgs>();
        e->Position = position;
        return e;
    }

    int Position = 0;

    void Clear() override { Position = 0; }
};

// A tutor button of the hall was tapped: Index is its place (tutor id - 1).
class TutorRoleItemArgs : public framework::GameEventArgsOf<TutorRoleItemArgs>
{
public:
    static TutorRoleItemArgs* Fill(int index)
    {
        auto* e = framework::ReferencePool::Acquire<TutorRoleItemArgs>();
        e->Index = index;
        return e;
    }

    int Index = 0;

    void Clear() override { Index = 0; }
};

// A book was chosen in the book picker.
class BookItemSelectedArgs : public framework::GameEventArgsOf<BookItemSelectedArgs>
{
public:
    static BookItemSelectedArgs* Fill(const DRBook* book)
    {
        auto* e = framework::ReferencePool::Acquire<BookItemSelectedArgs>();
        e->BookData = book;
        return e;
    }

    const DRBook* BookData = nullptr;

    void Clear() override { BookData = nullptr; }
};

} // namespace Pavondel2
