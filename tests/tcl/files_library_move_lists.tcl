# Moving files between libraries keeps the lists the tools receive as the
# next open gives them, in the session that moved them. top, of "work",
# instantiates leaf through the component a package of lib1 declares; leaf's
# entity is in lib1 too. However the files reach lib1 (one command, one file
# after another in either order, a library renamed away and back, a library
# removed), top keeps leaf's file in its lists, and a close and an open give
# the same design and lists after each step.
source [file join [file dirname [info script]] lib scenario.tcl]

write_file src/comps.vhd "package comps is\n  component leaf is port (x : in bit; y : out bit); end component;\nend;\n"
write_file src/leaf.vhd "entity leaf is port (x : in bit; y : out bit); end;\narchitecture rtl of leaf is begin y <= x; end;\n"
write_file src/top.vhd "library lib1;\nuse lib1.comps.all;\nentity top is end;\narchitecture rtl of top is\n  signal a, b : bit;\nbegin\n  u : leaf port map (a, b);\nend;\n"

proc fresh_project {} {
    try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
    cd alu
    try {import_files -hdl_source {../src/comps.vhd ../src/leaf.vhd ../src/top.vhd}}
    try {set_root top}
}

puts "--- the package and the entity moved into lib1 with one command"
fresh_project
try {add_file_to_library -library lib1 -file hdl/comps.vhd -file hdl/leaf.vhd}
lists_and_reopen top
drop_project

puts "--- the entity first, then the package"
fresh_project
try {add_file_to_library -library lib1 -file hdl/leaf.vhd}
lists_and_reopen top
try {add_file_to_library -library lib1 -file hdl/comps.vhd}
lists_and_reopen top

puts "--- lib1 renamed: top's clause names it no more; renamed back: top finds leaf again"
try {rename_library -library lib1 -name lib2}
lists_and_reopen top
try {rename_library -library lib2 -name lib1}
lists_and_reopen top

puts "--- leaf's file parsed again where it is, and moved back to work and into lib1 again"
after 1100
write_file hdl/leaf.vhd "entity leaf is port (x : in bit; y : out bit); end;\narchitecture rtl of leaf is begin y <= not x; end;\n"
try {refresh}
lists_and_reopen top
try {add_file_to_library -library work -file hdl/leaf.vhd}
lists_and_reopen top
try {add_file_to_library -library lib1 -file hdl/leaf.vhd}
lists_and_reopen top

puts "--- lib1 removed: its files go back to work, where top finds leaf"
try {remove_library -library lib1}
lists_and_reopen top
try {close_project}
