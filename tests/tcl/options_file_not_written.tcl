# A command that writes settings into the user's options file
# ($QUORLANE_OPTIONS): set_brennic_lib_options, which remembers a library
# path of the user's own for the next project of the family. When the file
# cannot be written, the command fails (status 1) and says why, the
# system's reason first; the project keeps the new path, and the setting
# waits in the session for a save that succeeds. A setting that was not
# written is never answered as done.
source [file join [file dirname [info script]] lib scenario.tcl]

# Runs the session in a shell of its own with the options file `options`;
# prints what it printed and how each step went.
proc session {options commands} {
    set ::env(QUORLANE_OPTIONS) $options
    run_shell script $commands
}
set steps {
    proc step {what script} {
        if {[catch {uplevel 1 $script} message]} { puts "$what: status 1: $message" } else { puts "$what: status 0" }
    }
}
file mkdir sim/zx3
set set_path "step set_brennic_lib_options {set_brennic_lib_options -use_default_sim_path FALSE -sim_path [file join [pwd] sim zx3]}"
run_shell c {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_25 -package fg256}

puts "--- a file stands where the options file's folder should be"
write_file not_a_folder "the user's file\n"
session [file join [pwd] not_a_folder options] "$steps\nopen_project alu/alu.prj\n$set_path"
puts "not_a_folder holds: [string trim [read_file not_a_folder]]"
puts "the project keeps the path: [lsearch -all -inline [split [read_file alu/alu.prj] \n] *sim/zx3*]"

puts "--- the options file's name is longer than a name may be"
session [file join [pwd] [string repeat o 300]] "$steps\nopen_project alu/alu.prj\n$set_path"
puts "files beside it: [lsort [glob -nocomplain -tails -directory . -types {f hidden} *]]"

puts "--- the options file is a folder: it was not read, and is not written over"
file mkdir options_folder
session [file join [pwd] options_folder] "$steps\nopen_project alu/alu.prj\n$set_path"
puts "options_folder holds: [glob -nocomplain -tails -directory options_folder *]"

puts "--- once the file can be written, the same command writes it"
file delete not_a_folder
session [file join [pwd] not_a_folder options] "$steps\nopen_project alu/alu.prj\n$set_path"
puts "not_a_folder/options holds: [lsearch -all -inline [split [read_file not_a_folder/options] \n] IDE_MODELSIM*]"
