/*
 * Names for the numbers that tag a request to the player service and come back with its answer,
 * which is how a screen's success and failure callbacks tell requests apart. The service fixes the
 * values, so an entry can be moved or renamed but not renumbered.
 */
#pragma once

namespace orvix {

// The player service's request numbers, as the screens send and answer them.
enum OrvixRequestId
{
    REQ_NETWORK = 0,
    REQ_REGISTER = 11,
    REQ_LOGIN = 15,
    REQ_KEEP_ALIVE = 16,
    REQ_LOGOUT = 17,
    REQ_RETRIEVE_PASSWORD = 52,
    REQ_ADD_FRIEND = 59,
    REQ_DELETE_FRIEND = 60,
    REQ_FRIENDS = 61,
    REQ_CONFIRM_FRIEND = 62,
    REQ_GAME_LIST = 63,
    REQ_REPUTATION = 67,
    REQ_RATE = 68,
    REQ_FRIEND_COUNT = 73,
    REQ_MESSAGE_COUNT = 74,
    REQ_MESSAGE_HEADERS = 75,
    REQ_READ_MESSAGE = 76,
    REQ_SEND_MESSAGE = 77,
    REQ_DELETE_MESSAGE = 78,
    REQ_USER_INFO = 81,
    REQ_TROPHY_ICON = 84,
    REQ_AWARD_TROPHIES = 85,
    REQ_TROPHY_LIST = 86,
    REQ_USER_TROPHY_LIST = 87,
    REQ_ADVERT = 88,
    REQ_GAME_ICON = 90,
    REQ_SENT_HEADERS = 92,
    REQ_READ_SENT_MESSAGE = 93,
    REQ_DELETE_SENT_MESSAGE = 94,
    REQ_CONDITIONS = 98,
    REQ_ATTENTION = 99,
    REQ_AVATAR = 101,
};

} // namespace orvix
