// Whole screens compared character by character and colour by colour with markup written out
// and checked by hand against the layout: the header (date and time at column 2, the banner at
// 27, the case counter at 64, white on blue over a light red clear), "Title" white on light
// grey, labels at column 10 c - 8 on the row above their 10-column fields in their block's
// colour (diffuser magenta, effluent brown, ambient green, far field light grey, derived red;
// yellow for the usual inputs, black for the optional ones, the first character white on blue
// for the output variables), row 23's VEXLOR1 line, the status and help lines. A menu box sits
// at column 10, row 3, as wide as its longest item plus 4, its first item highlighted by adding
// the reverse attribute.
#include <gtest/gtest.h>

#include <string_view>

#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

// The default case of a new VAR file, the cursor on the port depth at 9 h 5 min 7 s on
// 11 March 1994. Typed defaults are yellow, the derived reduced spacing (1000 m, as spacing
// 1000 m at 90 degrees) white; empty fields show blanks. While the port depth is edited its
// field is yellow and the labels of the inputs of its first alternative are striped.
constexpr std::string_view kDefaultSheet = R"(
| Mar 11, 1994,   9: 5: 7  QTM-K PROGRAM DIFMIX, Ed 3, 3/11/94  Case:   1 of   1 |
 abbbbbbbbbbbbbbbbbbbbbbbaabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaabbbbbbbbbbbbbbbba 
| Title                                                                  linear  |
 cdddddccceeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeffffffffff 
|  tot flow   # ports port flow   spacing  effl sal effl temp   far inc   far dis|
 cgggggggggcgggggggggchhhhhhhhhcgggggggggciiiiiiiiiciiiiiiiiicjjjjjjjjjcjjjjjjjjj 
|                   1                1000       0.0                              |
 kkkkkkkkkkeeeeeeeeeekkkkkkkkkkeeeeeeeeeeeeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|  port dep  port dia plume dia total vel horiz vel vertl vel asp coeff print frq|
 cbggggggggcgggggggggcblhlhlhlhcmmmmmmmmmcmmmmmmmmmcmmmmmmmmmcnnnnnnnnncnnnnnnnnn 
|                                                                  0.10       500|
 eeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkeeeeeeeeeeeeeeeeeeee 
| port elev ver angle cont coef  effl den poll conc     decay  Froude # Tovanek F|
 cgggggggggcgggggggggcgggggggggcmlmlmlmlmcbiiiiiiiiciiiiiiiiicooooooooocooooooooo 
|                 0.0       1.0                 100         0                    |
 kkkkkkkkkkeeeeeeeeeeeeeeeeeeeekkkkkkkkkkeeeeeeeeeeeeeeeeeeeekkkkkkkkkkkkkkkkkkkk 
| hor angle red space p amb den p current   far dif   far vel K:vel/cur Stratif #|
 cpppppppppcqqqqqqqqqcqlqlqlqlqcqqqqqqqqqcrrrrrrrrrcrrrrrrrrrcooooooooocololololo 
|        90      1000                        0.0003                              |
 eeeeeeeeeellllllllllkkkkkkkkkkkkkkkkkkkkeeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|     depth   current   density  salinity      temp  amb conc  N (freq) red grav.|
 cpppppppppcpppppppppcqlqlqlqlqcpppppppppcpppppppppcpppppppppcooooooooocooooooooo 
|       0.0                                                                      |
 eeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             buoy flux puff-ther|
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcooooooooocooooooooo 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             jet-plume jet-cross|
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcooooooooocooooooooo 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             plu-cross jet-strat|
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcooooooooocooooooooo 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             plu-strat          |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcooooooooocccccccccc 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcccccccccc 
|                                                               hor dis>=        |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcjjjjjjjjjbbcccccccc 
|                                                                                |
 cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccckkkkkkkkkkcccccccccc 
|VEXLOR1 flow category algorithm is turned off.                                  |
 bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb 
|  m,  ft,  in.                                                 0 to 200 m range |
 bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb 
|Help: F1.  Quit: <esc>.  Configuration:ATNO0.  FILE: kqzstuff.var;              |
 eeeeeekkeeeeeeeeekkkkkeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee 
a: light red on blue
b: white on blue
c: light grey on black
d: white on light grey
e: yellow on black
f: yellow on blue
g: yellow on magenta
h: white on magenta
i: yellow on brown
j: black on light grey
k: light red on black
l: white on black
m: white on brown
n: yellow on light grey
o: white on red
p: yellow on green
q: white on green
r: black on green
)";

// F1 over the sheet: the main menu's fourteen items in a box of 23 columns by 16 rows, hot
// letters white and the rest light grey, the first item brown on green with its hot letter
// yellow; the message line asks for a hot letter.
constexpr std::string_view kMainMenu = R"(
| Mar 11, 1994,   9: 5: 7  QTM-K PROGRAM DIFMIX, Ed 3, 3/11/94  Case:   1 of   1 |
 abbbbbbbbbbbbbbbbbbbbbbbaabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaabbbbbbbbbbbbbbbba 
| Title                                                                  linear  |
 cdddddccceeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeffffffffff 
|  tot flo┌────── Main menu ────┐ spacing  effl sal effl temp   far inc   far dis|
 cgggggggghhhhhhhhhhhhhhhhhhhhhhhggggggggciiiiiiiiiciiiiiiiiicjjjjjjjjjcjjjjjjjjj 
|         │ run nkG program     │    1000       0.0                              |
 kkkkkkkkkhcllllllmllllllllcccccheeeeeeeeeeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|  port de│ run Td program      │otal vel horiz vel vertl vel asp coeff print frq|
 cbggggggghcccccnccccccccccccccchoooooooocooooooooocooooooooocpppppppppcppppppppp 
|         │ show Independents   │                                  0.10       500|
 nnnnnnnnnhccccccncccccccccccccchkkkkkkkkkkkkkkkkkkkkkkkkkkkkeeeeeeeeeeeeeeeeeeee 
| port ele│ units Konversion    │effl den poll conc     decay  Froude # Tovanek F|
 cgggggggghcccccccnccccccccccccchoooooooocbiiiiiiiiciiiiiiiiicqqqqqqqqqcqqqqqqqqq 
|         │ List equations      │               100         0                    |
 kkkkkkkkkhcnccccccccccccccccccchkkkkkkkkeeeeeeeeeeeeeeeeeeeekkkkkkkkkkkkkkkkkkkk 
| hor angl│ get Work file       │ current   far dif   far vel K:vel/cur Stratif #|
 cmmmmmmmmhcccccnccccccccccccccchrrrrrrrrcssssssssscssssssssscqqqqqqqqqcqqqqqqqqq 
|        9│ fill New file       │            0.0003                              |
 eeeeeeeeehccccccncccccccccccccchkkkkkkkkeeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|     dept│ add to Output       │salinity      temp  amb conc  N (freq) red grav.|
 cmmmmmmmmhccccccccncccccccccccchmmmmmmmmcmmmmmmmmmcmmmmmmmmmcqqqqqqqqqcqqqqqqqqq 
|       0.│ cell Precision      │                                                |
 eeeeeeeeehccccccncccccccccccccchkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|         │ shallow/surface Z   │                             buoy flux puff-ther|
 kkkkkkkkkhcccccccccccccccccnccchkkkkkkkkkkkkkkkkkkkkkkkkkkkkcqqqqqqqqqcqqqqqqqqq 
|         │ configuRe models  ► │                                                |
 kkkkkkkkkhccccccccncccccccccccchkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|         │ moVement commands ► │                             jet-plume jet-cross|
 kkkkkkkkkhcccnccccccccccccccccchkkkkkkkkkkkkkkkkkkkkkkkkkkkkcqqqqqqqqqcqqqqqqqqq 
|         │ miscellanY menu   ► │                                                |
 kkkkkkkkkhccccccccccncccccccccchkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|         │ <esc>               │                             plu-cross jet-strat|
 kkkkkkkkkhccccccccccccccccccccchkkkkkkkkkkkkkkkkkkkkkkkkkkkkcqqqqqqqqqcqqqqqqqqq 
|         └─────────────────────┘                                                |
 kkkkkkkkkhhhhhhhhhhhhhhhhhhhhhhhkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             plu-strat          |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcqqqqqqqqqcccccccccc 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcccccccccc 
|                                                               hor dis>=        |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcjjjjjjjjjbbcccccccc 
|                                                                                |
 cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccckkkkkkkkkkcccccccccc 
|VEXLOR1 flow category algorithm is turned off.                                  |
 bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb 
|Hit bold letters or arrow keys and <enter>; use control sequences for speed     |
 fffffffffffffffffffffffffffffffffffafffffaffffffffffffffffffffffffffffffffffffff 
|Help: F1.  Quit: <esc>.  Configuration:ATNO0.  FILE: kqzstuff.var;              |
 eeeeeekkeeeeeeeeekkkkkeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee 
a: light red on blue
b: white on blue
c: light grey on black
d: white on light grey
e: yellow on black
f: yellow on blue
g: yellow on magenta
h: cyan on black
i: yellow on brown
j: black on light grey
k: light red on black
l: brown on green
m: yellow on green
n: white on black
o: white on brown
p: yellow on light grey
q: white on red
r: white on green
s: black on green
)";

// Esc from the cell: the quit question on the message line, yellow on blue with its hot keys
// light red; the highlight of the port depth's inputs is gone after the first pass.
constexpr std::string_view kQuitDialogue = R"(
| Mar 11, 1994,   9: 5: 7  QTM-K PROGRAM DIFMIX, Ed 3, 3/11/94  Case:   1 of   1 |
 abbbbbbbbbbbbbbbbbbbbbbbaabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaabbbbbbbbbbbbbbbba 
| Title                                                                  linear  |
 cdddddccceeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeffffffffff 
|  tot flow   # ports port flow   spacing  effl sal effl temp   far inc   far dis|
 cgggggggggcgggggggggchhhhhhhhhcgggggggggciiiiiiiiiciiiiiiiiicjjjjjjjjjcjjjjjjjjj 
|                   1                1000       0.0                              |
 kkkkkkkkkkeeeeeeeeeekkkkkkkkkkeeeeeeeeeeeeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|  port dep  port dia plume dia total vel horiz vel vertl vel asp coeff print frq|
 cbggggggggcgggggggggcbhhhhhhhhclllllllllclllllllllclllllllllcmmmmmmmmmcmmmmmmmmm 
|                                                                  0.10       500|
 nnnnnnnnnnkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkeeeeeeeeeeeeeeeeeeee 
| port elev ver angle cont coef  effl den poll conc     decay  Froude # Tovanek F|
 cgggggggggcgggggggggcgggggggggclllllllllcbiiiiiiiiciiiiiiiiicooooooooocooooooooo 
|                 0.0       1.0                 100         0                    |
 kkkkkkkkkkeeeeeeeeeeeeeeeeeeeekkkkkkkkkkeeeeeeeeeeeeeeeeeeeekkkkkkkkkkkkkkkkkkkk 
| hor angle red space p amb den p current   far dif   far vel K:vel/cur Stratif #|
 cpppppppppcqqqqqqqqqcqqqqqqqqqcqqqqqqqqqcrrrrrrrrrcrrrrrrrrrcooooooooocooooooooo 
|        90      1000                        0.0003                              |
 eeeeeeeeeennnnnnnnnnkkkkkkkkkkkkkkkkkkkkeeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|     depth   current   density  salinity      temp  amb conc  N (freq) red grav.|
 cpppppppppcpppppppppcqqqqqqqqqcpppppppppcpppppppppcpppppppppcooooooooocooooooooo 
|       0.0                                                                      |
 eeeeeeeeeekkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             buoy flux puff-ther|
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcooooooooocooooooooo 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             jet-plume jet-cross|
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcooooooooocooooooooo 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             plu-cross jet-strat|
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcooooooooocooooooooo 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk 
|                                                             plu-strat          |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcooooooooocccccccccc 
|                                                                                |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcccccccccc 
|                                                               hor dis>=        |
 kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkcjjjjjjjjjbbcccccccc 
|                                                                                |
 cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccckkkkkkkkkkcccccccccc 
|VEXLOR1 flow category algorithm is turned off.                                  |
 bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb 
|Save (also <spacebar>), Discard work, or <esc> to return to DIFMIX              |
 affffffffffaffffffffafffaffffffffffffffffafffaffffffffffffffffffffffffffffffffff 
|Help: F1.  Quit: <esc>.  Configuration:ATNO0.  FILE: kqzstuff.var;              |
 eeeeeekkeeeeeeeeekkkkkeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee 
a: light red on blue
b: white on blue
c: light grey on black
d: white on light grey
e: yellow on black
f: yellow on blue
g: yellow on magenta
h: white on magenta
i: yellow on brown
j: black on light grey
k: light red on black
l: white on brown
m: yellow on light grey
n: white on black
o: white on red
p: yellow on green
q: white on green
r: black on green
)";

class WholeScreen : public LoopTest {
  protected:
    void SetUp() override {
        backend.setTime(9, 5, 7);
        start();
    }
    // The screen shown at the n-th key read from now on.
    std::string screenAtKey(std::size_t n) const {
        return backend.screensAtKeys().at(keysBefore + n).toMarkup();
    }
    std::size_t keysBefore = 0;
};

TEST_F(WholeScreen, TheDefaultSheetTheMainMenuAndTheQuitDialogue) {
    keysBefore = backend.screensAtKeys().size();
    backend.pushExtended(scan::kF1);        // at the port depth's edit: the main menu
    backend.pushKey(charKey(keych::kEsc));  // closes the menu, back in the cell
    backend.pushKey(charKey(keych::kEsc));  // the quit dialogue
    backend.pushKey(charKey(keych::kEsc));  // back to the sheet
    run();
    // substr(1): each literal starts with a line end so that its rows line up.
    EXPECT_EQ(screenAtKey(0), kDefaultSheet.substr(1));
    EXPECT_EQ(screenAtKey(1), kMainMenu.substr(1));
    EXPECT_EQ(screenAtKey(3), kQuitDialogue.substr(1));
}

}  // namespace
}  // namespace difmix
