// The game service: sign-in, leaderboards, achievements and real-time matches, all owned by
// the host.
#pragma once

class GoogleGameKit {
  public:
    static void signIn();
    static void signOut();
    // True while the host has a signed-in player; false without a host.
    static bool isSignedIn();
    static void leaderboards();
    static void achievement();
    static void submitLeaderboardLevel(int level);
    static void submitLeaderboardStar(int stars);
    static void submitLeaderboardGames(int games);
    static void resetLeaderboards();
    // The host's invitation takes the first two numbers; the third has no place in it.
    static void invitePlayers(int minPlayers, int maxPlayers, int variant);
    // Sends a copy of the size bytes at data; nothing for a negative size or no data.
    static void sendMessage(const void* data, int size, bool reliable);
    static void showInvitation();
    static void leaveRoom();
    static void declineInvitation();
};
