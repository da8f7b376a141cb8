#include "morse/beacon_alphabet.h"

namespace murelka {

// The strings are literals, so the returned views stay valid for the whole run of the program.
std::string_view KeyingUnits(char character) {
  // International Morse code (ITU-R M.1677-1) laid out in units.
  switch (character) {
    case 'H': return "1010101";            // ....
    case 'I': return "101";                // ..
    case '0': return "1110111011101110111";  // -----
    case '1': return "10111011101110111";  // .----
    case '2': return "101011101110111";    // ..---
    case '3': return "1010101110111";      // ...--
    case '4': return "10101010111";        // ....-
    case '5': return "101010101";          // .....
    case '6': return "11101010101";        // -....
    case '7': return "1110111010101";      // --...
    case '8': return "111011101110101";    // ---..
    case '9': return "11101110111011101";  // ----.
    case 'A': return "10111";              // .-
    case 'B': return "111010101";          // -...
    case 'C': return "11101011101";        // -.-.
    case 'D': return "1110101";            // -..
    case 'E': return "1";                  // .
    case 'F': return "101011101";          // ..-.
    default: return {};
  }
}

}  // namespace murelka
