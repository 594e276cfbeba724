#pragma once
// What the game-wide script functions need of the running game: its
// managers and a few application flags. The application implements it and
// installs itself with SkateScriptWrapper::SetHost.

class IMusicPlayer;
class ISoundManager;
class IWorldManager;
class Scriptable;

class IScriptHost
{
public:
    virtual ~IScriptHost() = default;

    // The virtual pad as a script object; null before it exists.
    virtual Scriptable* GetControlManager() = 0;
    // The world, created on first use.
    virtual IWorldManager* GetWorld() = 0;
    virtual ISoundManager* GetSoundManager() = 0;
    virtual IMusicPlayer* GetMusicPlayer() = 0;

    // The in-game pause menu is up.
    virtual bool IsInGameMenuShown() const = 0;
    // The dialog or challenge HUD is up.
    virtual bool IsDialogHudShown() const = 0;
    // The game's own soundtrack is the chosen music (else the user's library).
    virtual bool IsGameMusicUsed() const = 0;
    // The phone's music library may be used.
    virtual bool IsMusicLibraryAvailable() const = 0;
};
