# The file chosen for a unit is away while another file defines the unit.
# A library command that reads the project's files again leaves a file
# away as it is: its choice waits for it, and the file standing in keeps
# the unit. Imported again, the chosen file takes the unit back and stays
# the choice among the files refused for the unit. Each time, as an open of
# the saved project gives it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options FILES_CHOICE_BACK_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"
proc state {} {
    design_and_open
    show_chosen
}

write_choice_sources

puts "--- alt_mid.vhd defines mid, mid.vhd is refused"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/alt_mid.vhd ../src/leaf.vhd}}
try {import_files -hdl_source ../src/mid.vhd}
try {set_root top}
state

puts "--- alt_mid.vhd leaves the disk; a library comes and goes: the choice waits, mid.vhd keeps mid"
file rename hdl/alt_mid.vhd alt_mid.away
wait_for_checks
try {add_library -library lib1}
try {remove_library -library lib1}
state
puts "--- alt_mid.vhd is back: it defines mid"
file rename alt_mid.away hdl/alt_mid.vhd
wait_for_checks
state

puts "--- alt_mid.vhd leaves the disk, and is imported again: it defines mid, still the choice"
file rename hdl/alt_mid.vhd alt_mid.away2
wait_for_checks
puts [dump_all_modules -tree true]
try {import_files -hdl_source ../src/alt_mid.vhd}
state

try {close_project}
