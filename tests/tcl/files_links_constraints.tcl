# Constraint files linked from a script: the place-and-route tool takes a
# constraint file where it lies, so create_links offers one option per
# constraint kind of the project's family, as import_files does, and
# export_as_link moves a project's constraint file out of the project and
# links it. A kind of another family stays no option; a linked constraint
# file joins the tools' lists like an imported one.
#
# Linking is a setting of the user's options file, read when the shell
# starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options LINKS_SESSION "IDE_LINKING_ENABLED = 1\n"
# The constraint options a command offers (its usage, asked with an option it does not know).
proc constraint_options {command} {
    catch {$command -no_such_kind x} usage
    set offered {}
    foreach option {-pdc -sdc -pin -gcf} {
        if {[string first "\[$option <file>\]" $usage] >= 0} { lappend offered $option }
    }
    puts "  $command offers: $offered"
}

write_file src/top.vhd "entity top is port (clk, a : in bit; b : out bit); end;\narchitecture rtl of top is begin b <= a; end;\n"
write_file shared/pins.pdc "set_io a -pinname 12\n"
write_file shared/timing.sdc "create_clock -name clk -period 10 \[get_ports clk\]\n"
write_file src/board.pdc "set_io b -pinname 13\n"
write_file src/pins.pin "a 12\n"

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source ../src/top.vhd}
try {set_root top}
constraint_options import_files
constraint_options create_links

puts "--- create_links -pdc and -sdc: the files stay where they are, in the project"
try {create_links -pdc ../shared/pins.pdc -sdc ../shared/timing.sdc}
show_member_names
puts "  read-only state (2: marked read-only in the project): [is_file_readonly -file ../shared/pins.pdc]"
puts "--- place and route takes the linked pin constraints, synthesis the timing ones"
try {organize_constraints -tool pallador -module top -file ../shared/pins.pdc}
try {test_organize_constraints -tool pallador -module top -file ../shared/pins.pdc}
try {organize_constraints -tool synthesis -module top -file ../shared/timing.sdc}
try {test_organize_constraints -tool synthesis -module top -file ../shared/timing.sdc}

puts "--- a kind of another family is no option"
try {create_links -pin ../src/pins.pin}

puts "--- export_as_link: an imported constraint file goes out of the project, linked"
try {import_files -pdc ../src/board.pdc}
try {export_as_link -file constraint/board.pdc -path ../published/board.pdc}
show_member_names
puts "  on disk: [file exists ../published/board.pdc] [file exists constraint/board.pdc]"
try {close_project}
