// The fieldbus node of the simulated card inside the cyclic mode: the request 36h answers the
// process data (PZD) values as signed base-128 texts, each closed by NUL, and 37h the state texts;
// the values grow by a step with every 36h, so that each poll sees new ones.
// Each request counts as the value
// at its own position, so that a fault aims at it with pos=36 or pos=37. The fieldbus settings
// are plain values of group B7h (write group BAh: 581 at 20h, 583 at 22h, 584 at 23h, 585/586 at
// 24h), and the descriptor lists 90h to 94h are set with Card::SetList.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "devsim/card.h"

namespace devsim {

constexpr int kPzdRequest = 0x36;
constexpr int kStateRequest = 0x37;

// The signed base-128 text of a value: "+" or "-", then the digits of the magnitude, least
// significant first, each as its value + 30h.
std::string Base128(long long value);

// From now on 36h answers `pzd` (each value + `step` x the number of 36h answered before) and 37h
// answers `states`.
void SetFieldbusData(Card& card, std::vector<long long> pzd, long long step, std::vector<std::string> states);

// The number of 36h requests answered.
int PzdPolls(const Card& card);

}  // namespace devsim

namespace devsim {

// The fieldbus letter of the card's ident (character 9): 'A' none, 'B' Profibus DP, 'C' CANopen.
char FieldbusLetter(const Card& card);
// The default ident of the family and card type with the fieldbus letter `bus`.
std::string FieldbusIdent(Family family, int cardType, char bus);

// A card with a fieldbus ('B' or 'C') keeps its controller mode (41 at DBh/20h) and the fieldbus's
// controller mode (201 at D5h/2Dh) equal: a write of either sets both. Card::InstallSpecial
// installs it.
void InstallFieldbusMode(Card& card);

// The set-up mode as the card last received it in the set-up group 8Ah: 901 at 20h (1 active),
// 902 at 21h (0 position, 1 pressure); 0 where nothing was written.
struct SetupMode {
    int active = 0;
    int axis = 0;
};
SetupMode CardSetupMode(const Card& card);
// The node of one bus kind: its settings at positions 22h to 24h of B7h/BAh (node address, baud
// rate, telegram type) and its descriptor lists 90h to 94h (as Card::SetList takes them).
struct BusNode {
    std::string address = "0";
    std::string baud = "0";
    std::string type = "0";
    std::map<int, std::vector<std::vector<std::string>>> lists;
};

// From now on the card has a node per bus kind: position 20h of B7h/BAh (parameter 581, 0 the
// internal bus, 1 the external) selects the node that 22h to 24h and the lists 90h to 94h report
// on; a group write that sets 20h switches the lists.
void SetBusNodes(Card& card, BusNode internal, BusNode external);

}  // namespace devsim
