# A hang-up (the terminal closed, an ssh connection dropped), a termination
# (kill, a CI job's time limit) and Ctrl-C end a shell that runs a script as
# the end of its input does: the script stops at its next command (a catch
# does not hold it), the project with unsaved changes is saved and closed,
# the shell says so, and it ends by the signal, as its parent sees it. The
# project goes to a rescue file beside it before the save, which removes
# it; a save that fails leaves the project in that rescue file. A signal
# the shell was started to ignore (nohup) stays ignored.
source [file join [file dirname [info script]] lib scenario.tcl]

foreach name {a b c d e f} {
    write_file src/$name.vhd "entity $name is end;\narchitecture rtl of $name is begin end;\n"
}
# Rescue files go beside the project, or else in the home folder: a fake one.
file mkdir home
set env(HOME) [file join [pwd] home]
set shell [info nameofexecutable]
proc holds {project name} {
    puts "$project.prj names $name: [string match *$name* [read_file $project/$project.prj]]"
    puts "rescue files left beside it: [llength [glob -nocomplain -directory $project *.rescue]]"
}
# Starts a shell with the words `words` (or with `stdin` piped in), waits
# until it printed "ready", sends it `signal` and prints what it printed
# (the writers of rescue files masked) and how it ended.
proc signal_shell {signal words {stdin ""}} {
    set command [list $::shell {*}$words]
    if {$stdin ne ""} { lappend command << $stdin }
    set pipe [open |[linsert $command end 2>@1] r]
    while {[gets $pipe line] >= 0 && $line ne "ready"} { puts $line }
    exec kill -$signal {*}[pid $pipe]
    set rest [read $pipe]
    set ended "exit status 0"
    if {[catch {close $pipe} message options]} {
        lassign [dict get $options -errorcode] kind - detail
        set ended [expr {$kind eq "CHILDKILLED" ? "ended by $detail" : $kind eq "CHILDSTATUS" ? "exit status $detail" : $message}]
    }
    puts -nonewline [mask_rescue_writers $rest]
    puts $ended
}

puts "--- SIGTERM while the script waits: the import is saved, and the shell ends by SIGTERM"
write_file session.tcl {
    new_project -location alu -name alu -hdl VHDL -family ZX3
    import_files -hdl_source src/a.vhd
    puts ready
    vwait forever
    puts "never printed"
}
signal_shell TERM session.tcl
holds alu a.vhd

puts "--- SIGHUP while a loop runs inside catch: the catch does not hold the script"
write_file session.tcl {
    open_project alu/alu.prj
    import_files -hdl_source src/b.vhd
    puts ready
    catch {while 1 {after 10}}
    puts "never printed"
}
signal_shell HUP session.tcl
holds alu b.vhd

puts "--- Ctrl-C while commands given with -c run"
signal_shell INT [list -c {
    open_project alu/alu.prj
    import_files -hdl_source src/c.vhd
    puts ready
    vwait forever
}]
holds alu c.vhd

puts "--- SIGTERM while commands piped in run"
signal_shell TERM {} "open_project alu/alu.prj\nimport_files -hdl_source src/d.vhd\nputs ready\nvwait forever\n"
holds alu d.vhd

puts "--- nothing unsaved: nothing to save, and the shell ends by the signal all the same"
signal_shell TERM [list -c {open_project alu/alu.prj; puts ready; vwait forever}]

puts "--- a save that fails as the signal ends the shell: the project is kept in a rescue file beside it"
signal_shell TERM [list -c {
    open_project alu/alu.prj
    import_files -hdl_source src/e.vhd
    set f [open alu/alu.prj a]; puts $f {# another program's line}; close $f
    puts ready
    vwait forever
}]
set rescues [glob -nocomplain -tails -directory alu *.rescue]
puts "rescue files beside the project: [llength $rescues]; in the home folder: [llength [glob -nocomplain home/*]]"
puts "--- taken up as the shell says: put in the place of the project file, and opened"
file copy -force alu/$rescues alu/alu.prj
catch {exec $shell -c {open_project alu/alu.prj; puts [dump_all_modules]} 2>@1} output
puts $output
puts "the open, which sweeps the folder's temporaries, left the rescue file: [file exists alu/$rescues]"
file delete alu/$rescues

puts "--- a shell started to ignore hang-ups (nohup) goes on after one, and a termination still ends it"
set pipe [open |[list nohup $shell -c {
    open_project alu/alu.prj
    import_files -hdl_source src/f.vhd
    puts ready
    after 500
    puts "the hang-up was ignored"
    flush stdout
    vwait forever
} 2>@1] r]
while {[gets $pipe line] >= 0 && $line ne "ready"} { puts $line }
exec kill -HUP {*}[pid $pipe]
while {[gets $pipe line] >= 0} {
    puts $line
    if {$line eq "the hang-up was ignored"} break
}
exec kill -TERM {*}[pid $pipe]
puts -nonewline [mask_rescue_writers [read $pipe]]
catch {close $pipe} message options
puts "ended by [lindex [dict get $options -errorcode] 2]"
holds alu f.vhd
