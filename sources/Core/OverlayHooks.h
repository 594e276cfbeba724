#pragma once
// What the social overlay hands back to the game just before it closes. Both
// are defined with the application (Application.cpp) and do nothing in this
// game. Main thread only.

// A game invitation the player took: the play mode (2 for an invitation
// accepted in the chat) and the friend's name.
void autoStartGame(int mode, const char* friendName);
// The overlay's leaderboard button.
void enterLeaderBoard();
