# The user's options file named by a relative path ($QUORLANE_OPTIONS, or
# a relative $HOME): it is the file that path named in the folder the shell
# started in, read and written there, also after the script changed to
# another folder with cd. A write that lands in a new file elsewhere would
# answer success while the user's file never gets the setting.
source [file join [file dirname [info script]] lib scenario.tcl]

set steps {
    proc step {what script} {
        if {[catch {uplevel 1 $script} message]} { puts "$what: status 1: $message" } else { puts "$what: status 0" }
    }
}
file mkdir sim/zx3 elsewhere home
run_shell c {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_25 -package fg256}
set session "$steps
open_project alu/alu.prj
cd elsewhere
step set_brennic_lib_options {set_brennic_lib_options -use_default_sim_path FALSE -sim_path [file join [pwd] sim zx3]}
"
# What the folder `folder` holds, every name below it.
proc holds {folder} {
    set names {}
    foreach name [glob -nocomplain -directory $folder -types {f d hidden} *] {
        if {[file tail $name] in {. ..}} continue
        lappend names [file tail $name]
        if {[file isdirectory $name]} { foreach inner [holds $name] { lappend names [file tail $name]/$inner } }
    }
    lsort $names
}

puts "--- \$QUORLANE_OPTIONS is my.options, in the folder the shell starts in"
write_file my.options "# my settings\nGEN_BEHV_MODULE = T\n"
set env(QUORLANE_OPTIONS) my.options
run_shell script $session
puts "my.options holds: [lsearch -all -inline [split [read_file my.options] \n] {[#I]*}]"
puts "elsewhere holds: [holds elsewhere]"

puts "--- \$HOME is home, in the folder the shell starts in"
unset env(QUORLANE_OPTIONS)
set env(HOME) home
run_shell script $session
puts "home/.config/quorlane/options holds: [lsearch -all -inline [split [read_file home/.config/quorlane/options] \n] IDE*]"
puts "elsewhere holds: [holds elsewhere]"
