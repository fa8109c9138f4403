#pragma once
// Task priorities: a trigger task takes over a running task of lower priority.
enum class TaskPriority : int {
    Idle = 0,
    Move = 100,
    Attack = 200,
    Skill = 300,
    Ultimate = 301,
    TocBien = 302,
    Hit = 400,
    HitLoop = 401,
    HitSkill = 450,
    Wait = 451,
    Stun = 452,
    Die = 500,
    PlayerAppear = 520,
    Win = 550,
};
