#pragma once
// The progress of one play-through: the fields every screen, script and save reads by name.
#include <string>

#include "common/characters.h"

namespace game {

struct PlayState {
    int zs = 1;    // chapter: 1 or 2
    int i = -1;    // line index in the chapter's table; -1 before its first line
    int rmb = 500; // the protagonist's money
    // Affinity of six characters towards the protagonist (the shopkeeper has none).
    int rcpn = 0, ldpl = 0, tstr = 0, plnr = 0, artr = 0, boss = 0;
    std::string didian;  // text of the last place hint
    std::string bgcg;    // label of the background shown
    std::string jsm;     // the protagonist's name
    std::string sex = "♂";
    int hp = 700;        // hidden strength
    std::string dqbgm;   // label of the music playing

    // A field a chapter script adds to: "rmb", "hp" or a character's key for her affinity.
    int* stat(const std::string& field) {
        if (field == "rmb") return &rmb;
        if (field == "hp") return &hp;
        const Character* c = character(field);
        return c && c->favour ? &(this->*c->favour) : nullptr;
    }

    static bool isStat(const std::string& field) { return PlayState{}.stat(field) != nullptr; }

    // Passing through the logo screen starts a fresh run.
    void resetForLogo() { *this = PlayState{}; }
    // The title keeps name, sex, strength, place and background of the previous play.
    void resetForTitle() {
        for (auto& c : kCharacters)
            if (c.favour) this->*c.favour = 0;
        rmb = 500;
        i = -1;
        zs = 1;
    }
};

}  // namespace game
