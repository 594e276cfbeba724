#pragma once
// What the player-service client and the service agree on, shared by both
// client copies and by the test service: the 6-bit alphabet of encoded
// requests, the configuration host, the function numbers and the failure codes.

namespace tavrix {

// The 64 characters of the request encoding, indexed by group value. None
// needs escaping in a URL query, and none is '|', '&' or '='.
constexpr char kEncodingAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
static_assert(sizeof kEncodingAlphabet == 65, "the alphabet holds 64 characters");

// The host of the fixed server-configuration script, and the script's path.
constexpr char kConfigHost[] = "localhost";
constexpr char kConfigPath[] = "/ope/ServerConfig.php";

// The port every request goes to, unless a test dials another one.
constexpr int kServicePort = 80;

constexpr char kFieldSeparator = '|';

} // namespace tavrix

// The function numbers of the service's requests.
enum TavrixFunctionId
{
    TAVRIX_FN_SERVER_CONFIG = 1,
    TAVRIX_FN_REGISTER = 11,
    TAVRIX_FN_CHANGE_NAME = 14,
    TAVRIX_FN_LOGIN = 15,
    TAVRIX_FN_KEEP_ALIVE = 16,
    TAVRIX_FN_LOGOUT = 17,
    TAVRIX_FN_CHANGE_PASSWORD = 50,
    TAVRIX_FN_RETRIEVE_PASSWORD = 52,
    TAVRIX_FN_ASK_FRIEND = 59,
    TAVRIX_FN_REMOVE_FRIEND = 60,
    TAVRIX_FN_LIST_FRIENDS = 61,
    TAVRIX_FN_ANSWER_FRIEND = 62,
    TAVRIX_FN_LIST_USER_GAMES = 63,
    TAVRIX_FN_GET_REPUTATION = 67,
    TAVRIX_FN_RATE_USER = 68,
    TAVRIX_FN_GET_PHOTO = 70,
    TAVRIX_FN_UPLOAD_PHOTO = 71,
    TAVRIX_FN_COUNT_FRIENDS = 73,
    TAVRIX_FN_COUNT_MESSAGES = 74,
    TAVRIX_FN_LIST_MESSAGES = 75,
    TAVRIX_FN_READ_MESSAGE = 76,
    TAVRIX_FN_SEND_MESSAGE = 77,
    TAVRIX_FN_DELETE_MESSAGE = 78,
    TAVRIX_FN_GET_USER_INFO = 81,
    TAVRIX_FN_UPDATE_USER_INFO = 82,
    TAVRIX_FN_GET_TROPHY_ICON = 84,
    TAVRIX_FN_AWARD_TROPHIES = 85,
    TAVRIX_FN_LIST_GAME_TROPHIES = 86,
    TAVRIX_FN_LIST_USER_TROPHIES = 87,
    TAVRIX_FN_GET_ADVERTISING = 88,
    TAVRIX_FN_GET_GAME_ICON = 90,
    TAVRIX_FN_LIST_SENT_MESSAGES = 92,
    TAVRIX_FN_READ_SENT_MESSAGE = 93,
    TAVRIX_FN_DELETE_SENT_MESSAGE = 94,
    TAVRIX_FN_GET_CONDITIONS = 98,
    TAVRIX_FN_GET_ATTENTION = 99,
    TAVRIX_FN_DOWNLOAD_AVATAR = 101,
    TAVRIX_FN_DELETE_AVATAR = 102,
    TAVRIX_FN_LIST_AVATARS = 103,
    TAVRIX_FN_VIDEO_AVAILABLE = 104,
    TAVRIX_FN_VIDEO_INFO = 105,
    TAVRIX_FN_VIDEO_DATA = 106,
};

// The failure codes the client itself reports; any other code of
// OnRequestFailure is the service's own.
enum TavrixErrorCode
{
    TAVRIX_ERR_BAD_ARGUMENT = -100,
    TAVRIX_ERR_NO_MEMORY = -6,
    TAVRIX_ERR_COMPRESSION = -7,
    TAVRIX_ERR_MISSING_DATA = 40,
};
